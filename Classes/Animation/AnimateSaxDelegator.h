#pragma once
// Reads an animation pack: XML whose elements are recognised by name wherever they stand.
//
//   <plist>sheet.plist</plist>          a sheet the pack's frames come from (recorded only)
//   <animation>                         starts a new record (empty name, delay 0, no flips)
//     <name>boom</name>                 the record's name
//     <delay>0.05</delay>               seconds per frame: a finite number ≥ 0, else ignored
//     <flipX>true</flipX>               true only for the exact text "true" (also flipY)
//     <spriteFrame>boom_01.png</spriteFrame>   appended to the record's frames
//   </animation>
//
// Text is used as written (no trimming). It is gathered until the next tag and then goes to the
// element that was open, so text split into several runs is applied once, whole; an element
// without text changes nothing. Record fields
// always go to the most recently started "animation"; before the first one they are ignored.

#include <string>
#include <vector>

#include "Assets/SAXParser.h"

// One packed frame animation.
struct Animate {
  std::string name;
  float delay = 0;  // seconds per frame
  bool flipX = false;
  bool flipY = false;
  std::vector<std::string> spriteFrames;
};

class AnimateSaxDelegator : public kv::SAXDelegator {
 public:
  std::vector<std::string> plists;
  std::vector<Animate> animates;

  void startElement(const char* name, const char** attrs) override;
  void endElement(const char* name) override;
  void textHandler(const char* text, int length) override;

 private:
  enum class Target { None, Plist, Name, Delay, SpriteFrame, FlipX, FlipY };
  void applyText();

  Target m_target = Target::None;
  std::string m_text;
  bool m_hasText = false;
};
