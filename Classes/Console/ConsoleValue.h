#pragma once
// The text value of a console variable, and its readings as numbers.
//
// The text is whatever was typed or set; nothing validates it. Set(int) writes it with "%d",
// Set(float) with "%f" (60 becomes "60.000000"); both always fit (a float's "%f" text is at most
// 48 characters). GetInt() reads a leading decimal integer (leading white space and one sign
// allowed) and gives kNoInt when there is none or when the number does not fit an int (it is not
// clamped: "2147483648" reads as no number). GetFloat() reads a leading decimal or exponent
// number and gives kNoFloat when there is none; "nan", "inf" and numbers beyond the float range
// come back as such, so callers check the range they accept.

#include <climits>
#include <limits>
#include <string>

namespace ConsoleLib {

class ConsoleValue {
 public:
  static constexpr int kNoInt = INT_MIN;
  static constexpr float kNoFloat = std::numeric_limits<float>::min();  // 1.17549435e-38

  ConsoleValue() = default;
  explicit ConsoleValue(std::string text) : m_text(std::move(text)) {}

  void Set(const std::string& text) { m_text = text; }
  void Set(int value);
  void Set(float value);
  const std::string& GetString() const { return m_text; }
  int GetInt() const;
  float GetFloat() const;

 private:
  std::string m_text;
};

}  // namespace ConsoleLib
