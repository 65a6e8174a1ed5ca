#pragma once
// Event-style XML reading: the delegator hears every element start (with its attributes), every
// element end and every text run, in document order.
//
// - Each text run (the characters between two tags, CDATA sections included) arrives whole in
//   one textHandler call: untrimmed, entities decoded, never split; whitespace-only runs between
//   elements are delivered too. Line ends are normalised to "\n" as XML requires.
// - Comments, processing instructions and the document type are skipped; entities other than
//   the five predefined and numeric ones are left as written (no expansion, so no entity bombs).
// - The document is checked completely before the first callback: a malformed document returns
//   false and the delegator hears nothing.

#include <cstddef>
#include <string>

namespace kv {

class SAXDelegator {
 public:
  virtual ~SAXDelegator() = default;
  // `attrs` holds name, value, name, value, ... and ends with nullptr (never null itself).
  virtual void startElement(const char* name, const char** attrs) = 0;
  virtual void endElement(const char* name) = 0;
  // `text` is NUL-terminated as well; `length` excludes the terminator.
  virtual void textHandler(const char* text, int length) = 0;
};

class SAXParser {
 public:
  // Only "UTF-8" (any case) is supported; anything else returns false.
  bool init(const char* encoding);
  void setDelegator(SAXDelegator* delegator) { m_delegator = delegator; }

  // Reads the file through FileUtils (search paths and update folder apply).
  bool parse(const std::string& fileName);
  bool parse(const char* data, size_t size);

 private:
  SAXDelegator* m_delegator = nullptr;
};

}  // namespace kv
