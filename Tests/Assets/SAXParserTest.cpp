// The SAX parser's event stream: order, attributes, whole text runs, malformed input.

#include "Assets/SAXParser.h"

#include <filesystem>

#include "AssetsTestSupport.h"

namespace kv::test {
namespace {

// Writes every event as text: <name a=v> for a start, </name> for an end, [text] for a run.
class Recorder : public SAXDelegator {
 public:
  void startElement(const char* name, const char** attrs) override {
    events += "<";
    events += name;
    // The list is flat: name, value, name, value, then a null pointer in the place of a name.
    // Hence the step of two and the test on the name alone.
    for (const char** a = attrs; *a; a += 2) events += std::string(" ") + a[0] + "=" + a[1];
    events += ">";
  }
  void endElement(const char* name) override { events += std::string("</") + name + ">"; }
  void textHandler(const char* text, int length) override {
    // Text comes with a length and must also end in NUL, so that a delegator may use it as a C
    // string.
    EXPECT_EQ(text[length], '\0');
    events += "[" + std::string(text, static_cast<size_t>(length)) + "]";
    ++textCalls;
  }
  std::string events;
  // Counted apart from the events, so that a test can ask for exactly one call per run.
  int textCalls = 0;
};

// Parses the text with a fresh parser and returns the recorded events. The checks do not stop the
// function, so after a failed parse the caller still gets whatever was recorded.
std::string eventsOf(const std::string& xml) {
  Recorder recorder;
  SAXParser parser;
  EXPECT_TRUE(parser.init("UTF-8"));
  parser.setDelegator(&recorder);
  EXPECT_TRUE(parser.parse(xml.data(), xml.size())) << xml;
  return recorder.events;
}

TEST(SAXParser, EventsArriveInDocumentOrder) {
  // An empty element gives a start and an end like any other. Text of nothing but white space is
  // reported, while the declaration, DOCTYPE, comments and processing instructions give no event.
  const std::pair<std::string, std::string> cases[] = {
      {"<a/>", "<a></a>"},
      {"<a x=\"1\" y='&lt;2&gt;'><b>hi</b><c/></a>", "<a x=1 y=<2>><b>[hi]</b><c></c></a>"},
      {"<p>one<b>two</b>three</p>", "<p>[one]<b>[two]</b>[three]</p>"},
      {"<a>\n  <b/>\n</a>", "<a>[\n  ]<b></b>[\n]</a>"},
      {"<?xml version=\"1.0\"?><!DOCTYPE a><!-- c --><a><?pi x?><!-- inner --></a>", "<a></a>"},
      {"<a><b><c><d/></c></b><e/></a>", "<a><b><c><d></d></c></b><e></e></a>"},
      {"<animation name=\"torpedo\" delay=\"0.1\"></animation>", "<animation name=torpedo delay=0.1></animation>"},
  };
  for (const auto& [xml, expected] : cases) EXPECT_EQ(eventsOf(xml), expected) << xml;
}

TEST(SAXParser, EachTextRunArrivesWholeAndUnchanged) {
  // References are decoded in plain text but not inside CDATA, an unknown one stays as written,
  // and both "\r\n" and a lone "\r" become "\n". Each of these is a place where a parser might
  // split the run.
  const std::pair<std::string, std::string> cases[] = {
      {"<n>fish &amp; chips &#x41;&#66;</n>", "fish & chips AB"},
      {"<n>  spaced  out \t</n>", "  spaced  out \t"},
      {"<n><![CDATA[<raw> & &amp; stuff]]></n>", "<raw> & &amp; stuff"},
      {"<n>line one\r\nline two\rthree</n>", "line one\nline two\nthree"},
      {"<n>k\xc3\xb6nig</n>", "k\xc3\xb6nig"},
      {"<n>&undefined; stays</n>", "&undefined; stays"},
  };
  for (const auto& [xml, text] : cases) {
    Recorder recorder;
    SAXParser parser;
    // init() is not called here: a parser must also work without it.
    parser.setDelegator(&recorder);
    ASSERT_TRUE(parser.parse(xml.data(), xml.size())) << xml;
    EXPECT_EQ(recorder.textCalls, 1) << xml;
    EXPECT_EQ(recorder.events, "<n>[" + text + "]</n>") << xml;
  }
  std::string big;
  // One run of over 400,000 bytes with 20,000 references in it. Handing over text at each
  // reference or at a full buffer would show as more than one call.
  for (int i = 0; i < 20000; ++i) big += "frame_" + std::to_string(i) + ".png &amp; ";
  Recorder recorder;
  SAXParser parser;
  parser.setDelegator(&recorder);
  std::string xml = "<n>" + big + "</n>";
  ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
  EXPECT_EQ(recorder.textCalls, 1);
}

TEST(SAXParser, MalformedDocumentsFailBeforeAnyCallback) {
  // Several cases begin well: for "<a></b>" a parser that reports while reading would already have
  // sent the start of a. No events at all means the whole document is checked before the first
  // callback.
  const std::string cases[] = {
      "",
      "just text",
      "<a>",
      "<a></b>",
      "<a><b></a></b>",
      "<a x=\"1></a>",
      "<a x=\"1\" x=\"2\"/>",
      "<a>text</a><",
      std::string("<a>\0</a>", 8).substr(0, 4),
      "\xff\xfe<\0a\0/\0>\0",
  };
  for (const std::string& xml : cases) {
    Recorder recorder;
    SAXParser parser;
    parser.setDelegator(&recorder);
    LogCapture log;
    EXPECT_FALSE(parser.parse(xml.data(), xml.size())) << xml;
    EXPECT_EQ(recorder.events, "") << xml;
    EXPECT_FALSE(log.lines().empty()) << xml;
  }
}

TEST(SAXParser, RefusesWhatItCannotDo) {
  SAXParser parser;
  // The encoding name is matched without regard to case: eventsOf() passes it in capitals.
  EXPECT_TRUE(parser.init("utf-8"));
  LogCapture log;
  EXPECT_FALSE(parser.init("ISO-8859-1"));
  EXPECT_FALSE(parser.init(nullptr));
  EXPECT_TRUE(log.containsAt(LogLevel::Error, "unsupported encoding ISO-8859-1"));
  // A null name is refused like an unknown one, and the log shows it as "(none)".
  EXPECT_TRUE(log.containsAt(LogLevel::Error, "unsupported encoding (none)"));
  // The document itself is good, so the missing delegator is the sole reason to fail.
  EXPECT_FALSE(parser.parse("<a/>", 4));  // no delegator
  EXPECT_TRUE(log.contains("delegator"));
}

TEST(SAXParser, DeepNestingDoesNotExhaustTheStack) {
  // A parser that called itself once per level would need 200,000 nested calls for this document.
  const int depth = 200000;
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<d>";
  for (int i = 0; i < depth; ++i) xml += "</d>";
  struct Counter : SAXDelegator {
    int open = 0, deepest = 0, closed = 0;
    // The element is counted before the comparison, so deepest equals depth only if every start
    // arrives before the first end.
    void startElement(const char*, const char**) override { deepest = std::max(deepest, ++open); }
    void endElement(const char*) override {
      --open;
      ++closed;
    }
    void textHandler(const char*, int) override {}
  } counter;
  SAXParser parser;
  parser.setDelegator(&counter);
  ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
  EXPECT_EQ(counter.deepest, depth);
  EXPECT_EQ(counter.closed, depth);
  EXPECT_EQ(counter.open, 0);
}

using SAXParserFiles = FileUtilsTest;

TEST_F(SAXParserFiles, ParsesAFileFoundThroughTheSearchPaths) {
  writeFile(root() + "iphone/animations.xml", "<pack><plist>ships.plist</plist></pack>");
  files()->setSearchPaths({"iphone"});
  Recorder recorder;
  SAXParser parser;
  parser.setDelegator(&recorder);
  // This overload takes a file name and not XML text; the name resolves to
  // root/iphone/animations.xml.
  ASSERT_TRUE(parser.parse(std::string("animations.xml")));
  EXPECT_EQ(recorder.events, "<pack><plist>[ships.plist]</plist></pack>");

  LogCapture log;
  EXPECT_FALSE(parser.parse(std::string("missing.xml")));
  EXPECT_TRUE(log.contains("missing.xml"));
}

// A real map written by the Tiled editor: its multi-line property text is one run.
TEST_F(SAXParserFiles, RealMapPropertyTextArrivesWhole) {
  std::string map = std::string(KV_TESTDATA_DIR) + "/tmx/rs-tiled/tiled_base64.tmx";
  if (!std::filesystem::exists(map)) GTEST_SKIP() << "third-party test data not present: " << map;
  // Collects the text that directly follows the start tag of the property named prop3.
  struct PropertyText : SAXDelegator {
    bool inProp3 = false;
    std::vector<std::string> runs;
    int depth = 0;
    void startElement(const char* name, const char** attrs) override {
      ++depth;
      // Cleared at every tag, start or end, so text after a nested or later element is not
      // counted.
      inProp3 = false;
      for (const char** a = attrs; *a; a += 2) {
        if (std::string(name) == "property" && std::string(a[0]) == "name" && std::string(a[1]) == "prop3") {
          inProp3 = true;
        }
      }
    }
    void endElement(const char*) override {
      --depth;
      inProp3 = false;
    }
    void textHandler(const char* text, int length) override {
      if (inProp3) runs.emplace_back(text, static_cast<size_t>(length));
    }
  } delegator;
  SAXParser parser;
  parser.setDelegator(&delegator);
  ASSERT_TRUE(parser.parse(map));
  // Zero means that each start was matched by an end.
  EXPECT_EQ(delegator.depth, 0);
  // A split run would give two or more entries. This has to be an ASSERT, because the next line
  // reads runs[0].
  ASSERT_EQ(delegator.runs.size(), 1u);
  EXPECT_NE(delegator.runs[0].find('\n'), std::string::npos) << delegator.runs[0];
}

}  // namespace
}  // namespace kv::test
