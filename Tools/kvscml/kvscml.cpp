// kvscml: plays one animation of an SCML file headless and prints what each sprite is given.
//
//   kvscml FILE ENTITY ANIMATION --times T1,T2,...    times in milliseconds, ascending
//   kvscml FILE --list                                entities and their animations
//
// For each time Tk, ScmlAnimate (lasting the animation's length) is updated on a ScmlSprite with
// progress Tk ÷ length, kept in 0…1, and one line is printed per visible object sprite i:
//   Tk i name x y rotation pivot_x pivot_y scale_x scale_y opacity
// (floats to 4 decimals; name = the picture name chosen for the sprite, the full name when no
// sprite sheet is loaded; rotation as set on the sprite, i.e. clockwise), or "Tk skipped" when
// the non-looping rule touched no sprite. An empty entity name is given as an empty argument.
// A file that does not load, or an unknown entity or animation, exits with 1; a bad command line
// with 2.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Animation/ScmlAnimate.h"
#include "Animation/ScmlAnimation.h"
#include "Animation/ScmlSprite.h"
#include "Base/Log.h"

namespace {

constexpr const char* kUsage =
    "usage: kvscml FILE ENTITY ANIMATION --times T1,T2,...\n"
    "       kvscml FILE --list\n";

struct Time {
  std::string text;  // printed as given
  double ms;
};

// Comma-separated finite numbers, ascending; false with a message otherwise.
bool parseTimes(const std::string& list, std::vector<Time>& times, std::string& error) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string item = list.substr(start, comma - start);
    double value = 0;
    auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || !std::isfinite(value)) {
      error = "time \"" + item + "\" is not a number of milliseconds";
      return false;
    }
    if (!times.empty() && value < times.back().ms) {
      error = "times must be ascending (" + item + " after " + times.back().text + ")";
      return false;
    }
    times.push_back({item, value});
    start = comma + 1;
  }
  return true;
}

void list(const scml::ScmlAnimation& file) {
  for (const scml::Entity& entity : file.getEntities()) {
    std::printf("entity \"%s\"\n", entity.name.c_str());
    for (const scml::Animation& animation : entity.animations)
      std::printf("  animation \"%s\" length %d looping %d\n", animation.name.c_str(), animation.length,
                  animation.looping ? 1 : 0);
  }
}

int play(scml::ScmlAnimation* file, const std::string& entityName, const std::string& animationName,
         const std::vector<Time>& times) {
  const scml::Entity* entity = file->findEntity(entityName);
  if (!entity || !entity->findAnimation(animationName)) {
    std::fprintf(stderr, "kvscml: %s has no animation \"%s\" in entity \"%s\" (see --list)\n",
                 file->getPath().c_str(), animationName.c_str(), entityName.c_str());
    return 1;
  }
  kv::RefPtr<scml::ScmlSprite> node(scml::ScmlSprite::create());
  kv::RefPtr<scml::ScmlAnimate> action(scml::ScmlAnimate::create(file, entityName, animationName));
  const int length = action->getAnimation().length;
  action->startWithTarget(node.get());
  for (const Time& time : times) {
    const double t = length > 0 ? std::clamp(time.ms / length, 0.0, 1.0) : 0.0;
    action->update(static_cast<float>(t));
    if (action->wasLastUpdateSkipped()) {
      std::printf("%s skipped\n", time.text.c_str());
      continue;
    }
    // Adding 0 turns -0 into 0, so a rotation of nothing prints as 0.0000.
    const auto f = [](float v) { return static_cast<double>(v + 0.0f); };
    const auto& names = action->getLastPictureNames();
    for (size_t i = 0; i < names.size(); ++i) {
      const kv::Sprite* sprite = node->getSprites()[i].get();
      std::printf("%s %zu %s %.4f %.4f %.4f %.4f %.4f %.4f %.4f %d\n", time.text.c_str(), i, names[i]->c_str(),
                  f(sprite->getPosition().x), f(sprite->getPosition().y), f(sprite->getRotation()),
                  f(sprite->getAnchorPoint().x), f(sprite->getAnchorPoint().y), f(sprite->getScaleX()),
                  f(sprite->getScaleY()), sprite->getOpacity());
    }
  }
  action->stop();
  return 0;
}

int run(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const bool listMode = args.size() == 2 && args[1] == "--list";
  const bool playMode = args.size() == 5 && args[3] == "--times";
  if (!listMode && !playMode) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<Time> times;
  if (playMode) {
    std::string error;
    if (!parseTimes(args[4], times, error)) {
      std::fprintf(stderr, "kvscml: %s\n%s", error.c_str(), kUsage);
      return 2;
    }
  }

  // The loader's own log lines would repeat what is printed below.
  kv::setLogSink([](kv::LogLevel, const std::string&) {});
  std::error_code ec;
  const std::string path = std::filesystem::absolute(args[0], ec).string();
  kv::RefPtr<scml::ScmlAnimation> file(scml::ScmlAnimation::create(ec ? args[0] : path));
  if (!file->getLoadError().empty()) {
    std::fprintf(stderr, "kvscml: %s: %s\n", args[0].c_str(), file->getLoadError().c_str());
    return 1;
  }
  if (listMode) {
    list(*file);
    return 0;
  }
  return play(file.get(), args[1], args[2], times);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(std::vector<std::string>(argv + 1, argv + argc));
  // What was created on the way is autoreleased; a tool has no frame loop to drain the pool.
  kv::AutoreleasePool::getInstance().drain();
  return status;
}
