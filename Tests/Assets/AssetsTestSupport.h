#pragma once
// Shared fixtures of the asset tests: a scratch folder, captured log lines, and a FileUtils whose
// paths are put back after each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace kv::test {

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder, ending with '/'.
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + name; }

 private:
  std::string m_path;
};

// Creates the parent folders as needed.
void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
std::vector<std::string> listFolder(const std::string& folder);

// Collects every log line while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  bool contains(const std::string& fragment) const;
  const std::vector<std::string>& lines() const { return m_lines; }

 private:
  std::vector<std::string> m_lines;
};

// Points FileUtils at a scratch tree (root/ and writable/) and restores the resource root and
// search paths afterwards (every asset test sets its own writable path).
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  FileUtils* files() { return FileUtils::getInstance(); }
  std::string root() const { return m_dir / "root/"; }
  std::string writable() const { return m_dir / "writable/"; }

  TempDir m_dir;

 private:
  std::string m_savedRoot;
  std::vector<std::string> m_savedSearchPaths;
};

}  // namespace kv::test
