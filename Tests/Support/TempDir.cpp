/*
 * Makes the folder through mkdtemp and aborts the program if that fails, so a constructed object
 * has a real path.
 */
#include "TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kv::test {

TempDir::TempDir() {
  char pattern[] = "/tmp/kv-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  m_path = std::string(made) + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace kv::test
