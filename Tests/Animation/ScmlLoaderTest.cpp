// Reading SCML: the game's defaults, pivot inheritance, the lookups, and files that must load
// nothing.

#include <gtest/gtest.h>

#include <string>

#include "Animation/ScmlAnimation.h"
#include "Base/Log.h"
#include "LogCapture.h"

namespace {

// Feeds small SCML documents from memory to the reader and checks what it builds. This helper
// hands the text to initWithData under the name test.scml and passes its result out through ok
// when the caller wants it; the file object comes back either way, so a refused document can be
// inspected as well. The tests then walk the tree of folders, files, entities, animations and
// keys, or use the lookups by name and id. The last test goes through ScmlAnimation::create with a
// path instead.
kv::RefPtr<scml::ScmlAnimation> load(const std::string& xml, bool* ok = nullptr) {
  kv::RefPtr<scml::ScmlAnimation> file(kv::createAutoreleased<scml::ScmlAnimation>());
  bool loaded = file->initWithData(xml.data(), xml.size(), "test.scml");
  if (ok) *ok = loaded;
  return file;
}

// The document has one of each element and not a single attribute, so each value below is one the
// reader filled in. Numbers become 0 and names become empty, apart from the few checked for
// something else: the file's pivot y, looping, the two scales and alpha.
TEST(ScmlLoader, AbsentAttributesTakeTheDefaults) {
  auto file = load(R"(<spriter_data>
      <folder><file/></folder>
      <entity><animation>
        <mainline><key><object_ref/></key></mainline>
        <timeline><key><object/></key></timeline>
      </animation></entity>
    </spriter_data>)");
  EXPECT_EQ(file->getScmlVersion(), "");
  EXPECT_EQ(file->getGenerator(), "");
  ASSERT_EQ(file->getFolders().size(), 1u);
  const scml::Folder& folder = file->getFolders()[0];
  EXPECT_EQ(folder.id, 0);
  EXPECT_EQ(folder.name, "");
  ASSERT_EQ(folder.files.size(), 1u);
  const scml::File& f = folder.files[0];
  EXPECT_EQ(f.id, 0);
  EXPECT_EQ(f.width, 0);
  EXPECT_EQ(f.height, 0);
  EXPECT_FLOAT_EQ(f.pivotX, 0.0f);
  EXPECT_FLOAT_EQ(f.pivotY, 1.0f);

  ASSERT_EQ(file->getEntities().size(), 1u);
  const scml::Entity& entity = file->getEntities()[0];
  EXPECT_EQ(entity.name, "");
  // An animation without a name is stored under the empty name, and the lookup has to find it
  // there.
  const scml::Animation* animation = entity.findAnimation("");
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->length, 0);
  EXPECT_TRUE(animation->looping);
  ASSERT_EQ(animation->mainline.keys.size(), 1u);
  EXPECT_EQ(animation->mainline.keys[0].time, 0);
  const scml::ObjectRef& ref = animation->mainline.keys[0].objectRefs.at(0);
  EXPECT_EQ(ref.timeline, 0);
  EXPECT_EQ(ref.key, 0);
  EXPECT_EQ(ref.zIndex, 0);
  const scml::TimelineKey& key = animation->timelines.at(0).keys.at(0);
  EXPECT_EQ(key.time, 0);
  EXPECT_EQ(key.spin, 0);
  EXPECT_EQ(key.folder, 0);
  EXPECT_EQ(key.file, 0);
  EXPECT_FLOAT_EQ(key.x, 0.0f);
  EXPECT_FLOAT_EQ(key.y, 0.0f);
  EXPECT_FLOAT_EQ(key.angle, 0.0f);
  EXPECT_FLOAT_EQ(key.scaleX, 1.0f);
  EXPECT_FLOAT_EQ(key.scaleY, 1.0f);
  EXPECT_FLOAT_EQ(key.alpha, 1.0f);
  // No pivot on the object: the file's default pivot (0, 1).
  EXPECT_FLOAT_EQ(key.pivotX, 0.0f);
  EXPECT_FLOAT_EQ(key.pivotY, 1.0f);
}

// The values checked here all differ from the defaults, so an attribute that was not read would
// show. The object's folder 1 and file 2 point at nothing in this document, yet it loads: the
// indexes are kept as written, and the object needs no pivot from a file because it gives both
// coordinates.
TEST(ScmlLoader, ValuesAreReadAsWritten) {
  auto file = load(R"(<spriter_data scml_version="1.0" generator="G" generator_version="r4">
      <folder id="3" name="ships"><file id="7" name="ships/hull.png" width="64" height="32" pivot_x="0.25" pivot_y="0.75"/></folder>
      <entity id="2" name="boat"><animation id="1" name="idle" length="800" looping="false">
        <mainline><key id="4" time="100"><object_ref id="1" timeline="2" key="3" z_index="5"/></key></mainline>
        <timeline id="9"><key id="1" time="200" spin="-1">
          <object folder="1" file="2" x="1.5" y="-2.5e1" pivot_x="0.1" pivot_y="0.2" angle="30" scale_x="2" scale_y="3" a="0.5"/>
        </key></timeline>
      </animation></entity>
    </spriter_data>)");
  EXPECT_EQ(file->getScmlVersion(), "1.0");
  EXPECT_EQ(file->getGenerator(), "G");
  EXPECT_EQ(file->getGeneratorVersion(), "r4");
  // Elements are reached by position, not by id: the folder with id 3 and the file with id 7 both
  // sit at position 0.
  const scml::File& f = file->getFolders().at(0).files.at(0);
  EXPECT_EQ(f.id, 7);
  EXPECT_EQ(f.name, "ships/hull.png");
  EXPECT_EQ(f.nameAfterSlash, "hull.png");
  EXPECT_EQ(f.width, 64);
  EXPECT_EQ(f.height, 32);
  const scml::Animation* a = file->findEntity("boat")->findAnimation("idle");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->length, 800);
  EXPECT_FALSE(a->looping);
  EXPECT_EQ(a->mainline.keys[0].id, 4);
  EXPECT_EQ(a->mainline.keys[0].time, 100);
  const scml::ObjectRef& ref = a->mainline.keys[0].objectRefs[0];
  EXPECT_EQ(ref.timeline, 2);
  EXPECT_EQ(ref.key, 3);
  EXPECT_EQ(ref.zIndex, 5);
  EXPECT_EQ(a->timelines[0].id, 9);
  const scml::TimelineKey& k = a->timelines[0].keys[0];
  EXPECT_EQ(k.time, 200);
  EXPECT_EQ(k.spin, -1);
  EXPECT_EQ(k.folder, 1);
  EXPECT_EQ(k.file, 2);
  EXPECT_FLOAT_EQ(k.x, 1.5f);
  EXPECT_FLOAT_EQ(k.y, -25.0f);
  EXPECT_FLOAT_EQ(k.pivotX, 0.1f);
  EXPECT_FLOAT_EQ(k.pivotY, 0.2f);
  EXPECT_FLOAT_EQ(k.angle, 30.0f);
  EXPECT_FLOAT_EQ(k.scaleX, 2.0f);
  EXPECT_FLOAT_EQ(k.scaleY, 3.0f);
  EXPECT_FLOAT_EQ(k.alpha, 0.5f);
}

// The key's file value is looked up as a file id across all folders, first match wins; either
// pivot coordinate missing takes both from the file; no such file leaves the negatives.
TEST(ScmlLoader, MissingPivotsComeFromTheFirstFileWithThatId) {
  auto file = load(R"(<spriter_data>
      <folder id="0"><file id="0" pivot_x="0.1" pivot_y="0.2"/></folder>
      <folder id="1"><file id="1" pivot_x="0.3" pivot_y="0.4"/><file id="0" pivot_x="0.9" pivot_y="0.9"/></folder>
      <entity><animation><timeline>
        <key><object folder="1" file="1"/></key>
        <key><object folder="1" file="0" pivot_x="0.6"/></key>
        <key><object folder="0" file="0" pivot_y="0.7"/></key>
        <key><object folder="1" file="1" pivot_x="0.5" pivot_y="0.5"/></key>
        <key><object file="5"/></key>
      </timeline></animation></entity>
    </spriter_data>)");
  const auto& keys = file->getEntities().at(0).animations.at(0).timelines.at(0).keys;
  ASSERT_EQ(keys.size(), 5u);
  struct Expected { float x, y; };
  // The second key asks for folder 1, file 0 and gives only pivot_x 0.6. The 0.6 is dropped and
  // the first file with id 0 supplies both values, (0.1, 0.2) from folder 0, not the (0.9, 0.9) in
  // folder 1. The third key ends the same way from the other coordinate. The fourth has both and
  // keeps them, and the last finds no file with id 5.
  const Expected expected[] = {{0.3f, 0.4f}, {0.1f, 0.2f}, {0.1f, 0.2f}, {0.5f, 0.5f}, {-1.0f, -1.0f}};
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(keys[i].pivotX, expected[i].x);
    EXPECT_FLOAT_EQ(keys[i].pivotY, expected[i].y);
  }
}

TEST(ScmlLoader, LookupsAndSkins) {
  auto file = load(R"(<spriter_data>
      <folder name="ship_a"><file id="0" name="ship_a/hull.png"/><file id="1" name="gun.png"/></folder>
      <folder name="ship_b"><file id="1" name="ship_b/hull.png"/><file id="2" name="gun.png"/></folder>
      <entity name="one"><animation name="idle" length="1"/><animation name="run" length="2"/>
        <animation name="idle" length="3"/></entity>
      <entity name="two"/>
      <entity name="one"><animation name="later"/></entity>
    </spriter_data>)");
  // Each folder name gives one plist name, in document order.
  EXPECT_EQ(file->getPlistNames(), (std::vector<std::string>{"ship_a.plist", "ship_b.plist"}));
  // Repeated entity names stay in the list, although a lookup by name reaches just one of them.
  EXPECT_EQ(file->getEntitieNames(), (std::vector<std::string>{"one", "two", "one"}));
  // A later entity of the same name is the one found by name.
  EXPECT_EQ(file->getAnimationNames("one"), (std::vector<std::string>{"later"}));
  // An unknown entity gives an empty list, so callers can loop over the result without a check.
  EXPECT_TRUE(file->getAnimationNames("missing").empty());
  // A later animation of the same name wins the name lookup; the list keeps both.
  const scml::Entity& first = file->getEntities()[0];
  // The first entity called "one" has to be taken by position, since its name now leads to the
  // later one.
  EXPECT_EQ(first.animations.size(), 3u);
  EXPECT_EQ(first.findAnimation("idle")->length, 3);
  EXPECT_EQ(first.findAnimation("nope"), nullptr);

  // Files are looked up by id across folders, and here the first match wins, the reverse of the
  // rule for names: id 1 is in both folders, and the one in ship_a is returned. Id 2 exists only
  // in the second folder, at position 1, which shows that the id is compared and not the position.
  EXPECT_EQ(file->getFile(1)->name, "gun.png");
  EXPECT_EQ(file->getFile(2)->name, "gun.png");
  EXPECT_EQ(file->getFile(9), nullptr);

  // The whole name has to match, and every file bearing it changes, in both folders. The part
  // after the slash is worked out again from the new name, while ship_a/hull.png is left alone.
  file->ChangeSkin("gun.png", "fx/cannon.png");
  EXPECT_EQ(file->getFolders()[0].files[1].name, "fx/cannon.png");
  EXPECT_EQ(file->getFolders()[1].files[1].name, "fx/cannon.png");
  EXPECT_EQ(file->getFolders()[1].files[1].nameAfterSlash, "cannon.png");
  EXPECT_EQ(file->getFolders()[0].files[0].name, "ship_a/hull.png");
}

// Each of these loads nothing (the animation stays empty) and says why.
TEST(ScmlLoader, BadFilesLoadNothing) {
  std::string manyRefs = "<spriter_data><entity><animation><mainline><key>";
  // The bound is inclusive, so this writes one reference more than the limit.
  for (size_t i = 0; i <= scml::ScmlAnimation::kMaxObjectRefsPerKey; ++i) manyRefs += "<object_ref/>";
  manyRefs += "</key></mainline></animation></entity></spriter_data>";
  // One byte over the limit and all blanks. The message has to be about size and not about XML, so
  // the length must be checked before the content is judged.
  const std::string huge(scml::ScmlAnimation::kMaxFileBytes + 1, ' ');
  struct Case {
    const char* what;
    std::string xml;
    const char* error;
  } cases[] = {
      {"empty", "", "not XML"},
      {"not xml", "spriter_data", "not XML"},
      {"unclosed", "<spriter_data><folder>", "not XML"},
      {"other root", "<data/>", "no <spriter_data>"},
      {"word for a number", R"(<spriter_data><folder><file id="x"/></folder></spriter_data>)", "\"id\""},
      {"trailing junk", R"(<spriter_data><entity><animation length="10ms"/></entity></spriter_data>)", "\"length\""},
      {"empty number", R"(<spriter_data><folder><file pivot_x=""/></folder></spriter_data>)", "\"pivot_x\""},
      {"nan", R"(<spriter_data><entity><animation><timeline><key><object x="nan"/></key></timeline></animation></entity></spriter_data>)", "\"x\""},
      {"infinite", R"(<spriter_data><entity><animation><timeline><key><object angle="inf"/></key></timeline></animation></entity></spriter_data>)", "\"angle\""},
      {"huge", R"(<spriter_data><entity><animation><timeline><key><object scale_x="1e30"/></key></timeline></animation></entity></spriter_data>)", "\"scale_x\""},
      {"huge int", R"(<spriter_data><entity><animation><mainline><key time="99999999999"/></mainline></animation></entity></spriter_data>)", "\"time\""},
      {"too many refs", manyRefs, "object_ref"},
      {"too large", huge, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so that a line logged for an earlier document cannot satisfy the
    // check at the end.
    kv::test::LogCapture logs;
    // Starts as true so that the false expected below can only come from the load.
    bool ok = true;
    auto file = load(c.xml, &ok);
    EXPECT_FALSE(ok);
    // Some cases fail after a folder or entity has been opened; what was read up to then must not
    // remain.
    EXPECT_TRUE(file->getFolders().empty());
    EXPECT_TRUE(file->getEntities().empty());
    EXPECT_NE(file->getLoadError().find(c.error), std::string::npos) << file->getLoadError();
    EXPECT_TRUE(logs.contains("test.scml"));
  }
}

TEST(ScmlLoader, NumbersMayHaveBlanksSignsAndFractions) {
  bool ok = false;
  // Blanks around a number are allowed, unlike the letters in "10ms". The length is a whole
  // number, so 250.9 is cut to 250, not rounded to 251, and 1E2 is read as 100.
  auto file = load(R"(<spriter_data><entity><animation length=" +250.9 "><timeline><key><object x="-0" y="1E2"/></key></timeline></animation></entity></spriter_data>)", &ok);
  ASSERT_TRUE(ok) << file->getLoadError();
  const scml::Animation& a = file->getEntities()[0].animations[0];
  EXPECT_EQ(a.length, 250);
  EXPECT_FLOAT_EQ(a.timelines[0].keys[0].y, 100.0f);
}

TEST(ScmlLoader, AMissingFileIsEmpty) {
  kv::test::LogCapture logs;
  scml::ScmlAnimation* file = scml::ScmlAnimation::create("no/such/file.scml");
  EXPECT_TRUE(logs.contains("no/such/file.scml"));
  // create still returns an object for a path that cannot be read; callers learn of the failure
  // from getLoadError, not from a null pointer.
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->getPath(), "no/such/file.scml");
  EXPECT_TRUE(file->getEntities().empty());
  EXPECT_FALSE(file->getLoadError().empty());
  // No RefPtr holds the file in this test, so draining the pool may free it; nothing may use the
  // pointer after this.
  kv::AutoreleasePool::getInstance().drain();
}

}  // namespace
