#include "AssetsTestSupport.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kv::test {

TempDir::TempDir() {
  char pattern[] = "/tmp/kv-assets-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  m_path = std::string(made) + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

void writeFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::vector<std::string> listFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

LogCapture::LogCapture() {
  setLogSink([this](LogLevel, const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() { setLogSink(nullptr); }

bool LogCapture::contains(const std::string& fragment) const {
  return std::any_of(m_lines.begin(), m_lines.end(),
                     [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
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
