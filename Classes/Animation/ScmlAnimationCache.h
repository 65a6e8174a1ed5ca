#pragma once
// Loaded SCML files by path, each entry holding one reference.

#include <map>
#include <string>

#include "Animation/ScmlAnimation.h"
#include "Base/Ref.h"

namespace scml {


class ScmlAnimationCache {
 public:
  static ScmlAnimationCache* getInstance();

  // nullptr when no file of that path is cached.
  ScmlAnimation* getAnimation(const std::string& path) const;
  // Under the file's own path; replaces (and releases) an earlier entry. A null file is ignored.
  void addAnimation(ScmlAnimation* file);
  void removeAnimation(const std::string& path);
  void removeAllAnimations();
  size_t size() const { return m_files.size(); }

 private:
  std::map<std::string, kv::RefPtr<ScmlAnimation>> m_files;
};

}  // namespace scml
