/*
 * Loads XML into a pugixml tree, then replays it as start, text and end callbacks. The file
 * overload fetches the bytes and hands them to the buffer overload, which loads, looks for
 * repeated attributes and then walks the tree. A delegator must be set before parsing. The strings
 * it receives belong to the tree, which is gone when parse returns, so it must copy what it keeps.
 */
#include "Assets/SAXParser.h"

#include <strings.h>

#include <pugixml.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace kv {
namespace {

void deliverStart(SAXDelegator& delegator, const pugi::xml_node& node, std::vector<const char*>& attrs) {
  attrs.clear();
  for (pugi::xml_attribute a : node.attributes()) {
    attrs.push_back(a.name());
    attrs.push_back(a.value());
  }
  // This also keeps the array non-empty, so an element without attributes still gets a valid
  // pointer.
  attrs.push_back(nullptr);
  delegator.startElement(node.name(), attrs.data());
}

// Calls back for `node` and what it contains, iteratively so deep nesting cannot exhaust the stack.
void walk(SAXDelegator& delegator, pugi::xml_node top) {
  std::vector<const char*> attrs;
  pugi::xml_node node = top.first_child();
  while (node) {
    bool descend = false;
    switch (node.type()) {
      case pugi::node_element:
        deliverStart(delegator, node, attrs);
        descend = true;
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata: {
        std::string_view text = node.value();
        delegator.textHandler(text.data(), static_cast<int>(text.size()));
        break;
      }
      default:
        break;
    }
    // The end callback waits until the children are done: <a><b/>x</a> gives start a, start b, end
    // b, text x, end a.
    if (descend && node.first_child()) {
      node = node.first_child();
      continue;
    }
    if (descend) delegator.endElement(node.name());
    // Climb until a sibling is found, closing every element left on the way.
    while (!node.next_sibling()) {
      node = node.parent();
      // The top node is the document, not an element, so reaching it finishes the walk without an
      // end callback.
      if (node == top) return;
      delegator.endElement(node.name());
    }
    node = node.next_sibling();
  }
}

// XML forbids an attribute name twice on one element; pugixml keeps both, so we check.
// (pugixml's traversal is iterative, like walk().)
struct RepeatedAttributeFinder : pugi::xml_tree_walker {
  bool found = false;
  std::vector<std::string_view> names;
  bool for_each(pugi::xml_node& node) override {
    names.clear();
    for (pugi::xml_attribute a : node.attributes()) names.emplace_back(a.name());
    // Sorting puts equal names side by side, where adjacent_find can see them.
    std::sort(names.begin(), names.end());
    found = std::adjacent_find(names.begin(), names.end()) != names.end();
    // Returning false stops the traversal, so a later element cannot reset found.
    return !found;
  }
};

}  // namespace

bool SAXParser::init(const char* encoding) {
  // Nothing is stored here; the buffer overload reads its input as UTF-8 regardless.
  if (encoding && strcasecmp(encoding, "UTF-8") == 0) return true;
  logError("SAX parser: unsupported encoding %s", encoding ? encoding : "(none)");
  return false;
}

bool SAXParser::parse(const std::string& fileName) {
  std::vector<uint8_t> data = FileUtils::getInstance()->getFileData(fileName);
  // An empty file fails here just like a missing one.
  if (data.empty()) return false;
  bool ok = parse(reinterpret_cast<const char*>(data.data()), data.size());
  if (!ok) logError("SAX parser: cannot read %s", fileName.c_str());
  return ok;
}

bool SAXParser::parse(const char* data, size_t size) {
  if (!m_delegator) {
    logError("SAX parser: no delegator set");
    return false;
  }
  if (!data && size > 0) return false;
  pugi::xml_document document;
  // The default options drop whitespace-only text; the added flag keeps those runs for
  // textHandler.
  unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
  pugi::xml_parse_result result = document.load_buffer(data ? data : "", size, options, pugi::encoding_utf8);
  if (!result) {
    logError("SAX parser: %s at offset %lld", result.description(), static_cast<long long>(result.offset));
    return false;
  }
  RepeatedAttributeFinder repeated;
  document.traverse(repeated);
  if (repeated.found) {
    logError("SAX parser: an element repeats an attribute");
    return false;
  }
  walk(*m_delegator, document);
  return true;
}

}  // namespace kv
