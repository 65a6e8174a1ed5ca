#pragma once
// The picture shown where art is missing: a magenta box with a dark frame and a cross, and the
// missing name written across it on a dark band, so a person sees which picture is missing.
//
// The name is written in a small font built into the engine, since art and fonts tend to go
// missing together: letters show as capitals, a character it does not hold as '?', and names
// longer than kMaxNameChars are cut. The picture is as wide as the name needs (never narrower
// than the box) and the box's height; the box sits in its middle.

#include <string>

namespace kv {

class Image;
class Texture2D;

constexpr int kPlaceholderBoxSide = 32;  // pixels
constexpr size_t kMaxPlaceholderNameChars = 48;

// "" gives the bare box. False only when the image could not be made.
bool drawPlaceholderImage(const std::string& missingName, Image* out);
// The same picture as a texture, made once per name and kept in the texture cache; nullptr when
// it could not be made.
Texture2D* placeholderTexture(const std::string& missingName);

}  // namespace kv
