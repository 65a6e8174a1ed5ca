/*
 * Collects the contents of a pack as the parser reports tags and text. A start tag chooses the
 * target field, text runs gather in m_text, and the next tag of either kind sends them on through
 * applyText. The results build up in the public lists, which are not emptied here, so each pack
 * needs a delegator of its own.
 */
#include "Animation/AnimateSaxDelegator.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "Base/Log.h"

namespace {

// A decimal number, blanks allowed around it, nothing else.
bool parseDelay(const std::string& text, float& out) {
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  while (begin < end && std::strchr(" \t\r\n", *begin)) ++begin;
  while (end > begin && std::strchr(" \t\r\n", end[-1])) --end;
  // std::from_chars does not accept a leading plus, so one is skipped: "+0.05" reads as 0.05.
  if (begin < end && *begin == '+') ++begin;
  if (begin == end) return false;
  float value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // Trailing characters are refused ("0.05s" stops before the s), and the finite check is needed
  // because from_chars also reads "inf" and "nan". On refusal `out` is untouched, so the record
  // keeps its previous delay.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0) return false;
  out = value;
  return true;
}

}  // namespace

void AnimateSaxDelegator::startElement(const char* name, const char** /*attrs*/) {
  // This must come before the target changes, because the gathered text belongs to the element
  // that was open until now.
  applyText();
  m_target = Target::None;
  if (std::strcmp(name, "plist") == 0) {
    m_target = Target::Plist;
  } else if (std::strcmp(name, "animation") == 0) {
    animates.emplace_back();
  } else if (std::strcmp(name, "name") == 0) {
    m_target = Target::Name;
  } else if (std::strcmp(name, "delay") == 0) {
    m_target = Target::Delay;
  } else if (std::strcmp(name, "spriteFrame") == 0) {
    m_target = Target::SpriteFrame;
  } else if (std::strcmp(name, "flipX") == 0) {
    m_target = Target::FlipX;
  } else if (std::strcmp(name, "flipY") == 0) {
    m_target = Target::FlipY;
  }
}

void AnimateSaxDelegator::endElement(const char* /*name*/) {
  applyText();
  m_target = Target::None;
}

void AnimateSaxDelegator::textHandler(const char* text, int length) {
  // With no target, text is dropped; that covers the line breaks and indentation between elements.
  if (m_target == Target::None || length <= 0) return;
  m_text.append(text, static_cast<size_t>(length));
  m_hasText = true;
}

void AnimateSaxDelegator::applyText() {
  // An element with no text changes nothing (an empty <spriteFrame/> adds no frame).
  if (m_target == Target::None || !m_hasText) return;
  std::string text = std::move(m_text);
  // A moved-from string has no guaranteed content, so it is cleared explicitly. Buffer and flag
  // are reset before the returns below, so ignored text cannot run into the next element.
  m_text.clear();
  m_hasText = false;
  if (m_target == Target::Plist) {
    plists.push_back(std::move(text));
    return;
  }
  if (animates.empty()) {
    kv::logWarning("animation pack: \"%s\" outside any <animation> ignored", text.c_str());
    return;
  }
  Animate& current = animates.back();
  switch (m_target) {
    case Target::Name: current.name = std::move(text); break;
    case Target::Delay:
      if (!parseDelay(text, current.delay))
        kv::logWarning("animation pack: delay \"%s\" of \"%s\" is not a number ≥ 0; ignored", text.c_str(),
                       current.name.c_str());
      break;
    case Target::SpriteFrame: current.spriteFrames.push_back(std::move(text)); break;
    case Target::FlipX: current.flipX = text == "true"; break;
    case Target::FlipY: current.flipY = text == "true"; break;
    default: break;
  }
}
