#pragma once
// The records that put colour, text and pictures on the screen; none waits. Frame counts below 0
// count as 0.
//
//   13 ScriptCmd_ScreenFadeIn: the host layer's one screen colour layer (tag 100013, z 499, made
//      at opacity 0 in the record's colour when there is none) goes to the record's alpha, at
//      once for fewer than 1 frame, else over frames / 60 s.
//   14 ScriptCmd_ScreenFadeOut: that layer fades out over frames / 60 s and goes.
//   15 ScriptCmd_LabelFadeIn: a script label on the manager (z 1000, the record's tag) at
//      (visible width × x, visible height × y), centred in its box, in the record's colour, font
//      (the text table's string of the font text id: "Default1" … "Default3" are the configured
//      fonts, "" the first) and size clamped to 8 … 128. A box side of 0 fits the text on that
//      axis; a negative side is 0; a side above 2048 is 2048.
//   16 ScriptCmd_LabelFadeOut: the manager's child with the tag (whatever node it is) fades out
//      over frames / 60 s and goes; nothing for a negative tag.
//   18 ScriptCmd_ImageCreate: a picture file under a tag path below the manager (each tag but the
//      last steps to the child with that tag; the last is the picture's tag), at (x, y) or, when
//      not absolute, at (visible width × x, visible height × y). A step that finds no child, an
//      empty path or a missing picture adds nothing. The picture's texture leaves the shared
//      cache at once (the sprite keeps it), so a script's pictures go with their nodes.
//   19 ScriptCmd_ImageRemove: the node at the tag path goes (never the manager: an empty path
//      removes nothing).

#include <string>
#include <vector>

#include "Base/Color.h"
#include "Base/Geometry.h"
#include "Script/ScriptCmd.h"

namespace kv {
class Node;
}

inline constexpr int kScreenFadeLayerTag = 100013;
inline constexpr int kScreenFadeLayerZ = 499;
inline constexpr int kScriptDialogueZ = 1000;  // boards, captions, text boxes, script labels

class ScriptCmd_ScreenFadeIn : public ScriptCmd {
 public:
  ScriptCmd_ScreenFadeIn(int frames, const kv::Color4B& color) : m_frames(frames), m_color(color) {}
  bool Excute() override;

 private:
  int m_frames;
  kv::Color4B m_color;
};

class ScriptCmd_ScreenFadeOut : public ScriptCmd {
 public:
  explicit ScriptCmd_ScreenFadeOut(int frames) : m_frames(frames) {}
  bool Excute() override;

 private:
  int m_frames;
};

struct ScriptLabelArgs {
  kv::Vec2 relative;
  int tag = -1;
  int fadeFrames = 0;
  int textId = 0;
  int fontTextId = 0;
  int fontSize = 0;
  int boxWidth = 0;
  int boxHeight = 0;
  kv::Color3B color;
};

class ScriptCmd_LabelFadeIn : public ScriptCmd {
 public:
  explicit ScriptCmd_LabelFadeIn(const ScriptLabelArgs& args) : m_args(args) {}
  bool Excute() override;

  // The font a font text names.
  static std::string FontFor(const std::string& fontText);
  static float ClampFontSize(int size);
  static float ClampBoxSide(int side);

 private:
  ScriptLabelArgs m_args;
};

class ScriptCmd_LabelFadeOut : public ScriptCmd {
 public:
  ScriptCmd_LabelFadeOut(int tag, int frames) : m_tag(tag), m_frames(frames) {}
  bool Excute() override;

 private:
  int m_tag;
  int m_frames;
};

class ScriptCmd_ImageCreate : public ScriptCmd {
 public:
  ScriptCmd_ImageCreate(const std::vector<int>& path, const std::string& file,
                        const kv::Vec2& position, int z, bool absolute)
      : m_path(path), m_file(file), m_position(position), m_z(z), m_absolute(absolute) {}
  bool Excute() override;

 private:
  std::vector<int> m_path;
  std::string m_file;
  kv::Vec2 m_position;
  int m_z;
  bool m_absolute;
};

class ScriptCmd_ImageRemove : public ScriptCmd {
 public:
  explicit ScriptCmd_ImageRemove(const std::vector<int>& path) : m_path(path) {}
  bool Excute() override;

 private:
  std::vector<int> m_path;
};
