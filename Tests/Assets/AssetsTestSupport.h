#pragma once
// Shared fixtures of the asset tests: file helpers and a FileUtils whose paths are put back after
// each test (the scratch folder and log capture come from Tests/Support).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "TempDir.h"

namespace kv::test {

// Creates the parent folders as needed.
void writeFile(const std::string& path, const std::string& content);
std::vector<std::string> listFolder(const std::string& folder);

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
