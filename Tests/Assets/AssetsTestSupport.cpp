/*
 * Creates and lists scratch files for the asset tests and points the shared FileUtils at a scratch
 * tree. SetUp has to save the resource root and search paths before it overwrites them, because
 * TearDown puts back just these two.
 */
#include "AssetsTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kv::test {

void writeFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> names;
  // With an error code, a folder that can't be opened gives an empty list instead of an exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void FileUtilsTest::SetUp() {
  m_savedRoot = files()->getResourceRoot();
  m_savedSearchPaths = files()->getSearchPaths();
  std::filesystem::create_directories(root());
  files()->setResourceRoot(root());
  files()->setSearchPaths({});
  files()->setWritablePath(writable());
}

void FileUtilsTest::TearDown() {
  files()->setResourceRoot(m_savedRoot);
  files()->setSearchPaths(m_savedSearchPaths);
}

}  // namespace kv::test
