#include <gtest/gtest.h>

#include "Tmx/TmxProperties.h"

namespace kv {
namespace {

TEST(TmxPropertiesTest, NumbersReadAsAtoiWouldButChecked) {
  struct Case { const char* text; std::optional<int> asInt; std::optional<float> asFloat; };
  const Case cases[] = {
      {"12", 12, 12.0f},
      {"-1", -1, -1.0f},
      {" 3", 3, 3.0f},
      {"7.9", 7, 7.9f},          // fractions dropped for whole numbers
      {"12px", 12, 12.0f},       // leading number, as atoi and atof read it
      {"abc", 0, 0.0f},          // not a number: 0, which the game accepts for "block"
      {"", std::nullopt, std::nullopt},                 // empty counts as absent
      {"99999999999", std::nullopt, 99999999999.0f},    // does not fit an int
      {"-2147483649", std::nullopt, -2147483649.0f},
      {"2147483647", 2147483647, 2147483647.0f},
      {"inf", 0, std::nullopt},
      {"nan", 0, std::nullopt},
      {"1e999", 1, std::nullopt},
      {"-1e40", -1, std::nullopt},
  };
  for (const Case& c : cases) {
    TmxProperties p;
    p.set("v", c.text);
    EXPECT_EQ(p.intValue("v"), c.asInt) << c.text;
    EXPECT_EQ(p.floatValue("v"), c.asFloat) << c.text;
  }
  TmxProperties none;
  EXPECT_EQ(none.intValue("v"), std::nullopt);
  EXPECT_EQ(none.floatValue("v"), std::nullopt);
}

TEST(TmxPropertiesTest, LaterPropertyOfTheSameNameReplacesTheEarlierInPlace) {
  TmxProperties p;
  p.set("a", "1");
  p.set("b", "2", "int");
  p.set("a", "3", "float");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p.all()[0].name, "a");
  EXPECT_EQ(p.all()[0].value, "3");
  EXPECT_EQ(p.all()[0].type, "float");
  EXPECT_EQ(p.valueOr("missing", "dflt"), "dflt");
  EXPECT_EQ(p.find("missing"), nullptr);
}

}  // namespace
}  // namespace kv
