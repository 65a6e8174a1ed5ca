// The validator kept beside a part is read from the disk, so whatever the file holds is checked
// before a request carries it; anything doubtful reads as no validator (the download starts over).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Net/PartFiles.h"
#include "TempDir.h"

namespace fs = std::filesystem;

class PartFiles : public ::testing::Test {
 protected:
  kv::test::TempDir scratch;
};

TEST_F(PartFiles, OnlyAWholeSendableValidatorIsRead) {
  const std::string date = "Tue, 01 Oct 2024 10:00:00 GMT";
  const struct {
    const char* name;
    std::string stored;
    std::string read;
  } cases[] = {
      {"entity tag", "\"e-1\"\n", "\"e-1\""},
      {"date", date + "\n", date},
      {"empty file", "", ""},
      {"cut before its line end", "\"e-1\"", ""},
      {"two lines", "\"a\"\n\"b\"\n", ""},
      {"carriage return", "\"e-1\"\r\n", ""},
      {"weak entity tag", "W/\"e-1\"\n", ""},
      {"open quote", "\"e-1\n", ""},
      {"NUL inside", std::string("\"e\0-1\"\n", 7), ""},
      {"blank before a date", " " + date + "\n", ""},
      {"longer than any validator", "\"" + std::string(300, 'e') + "\"\n", ""},
      {"non-ASCII", "\"\xc3\xa9\"\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratch / "x.part.validator";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.stored;
    EXPECT_EQ(readPartValidator(path), c.read);
  }
}

TEST_F(PartFiles, ValidatorsThatAreNoRegularFileAreNotRead) {
  const std::string real = scratch / "real";
  std::ofstream(real, std::ios::binary) << "\"e-1\"\n";
  ASSERT_EQ(readPartValidator(real), "\"e-1\"");
  fs::create_symlink(real, scratch / "link");
  fs::create_directory(scratch / "folder");
  ASSERT_EQ(mkfifo((scratch / "fifo").c_str(), 0644), 0);
  for (const char* name : {"link", "folder", "fifo", "missing"}) {
    EXPECT_EQ(readPartValidator(scratch / name), "") << name;
  }
}

TEST_F(PartFiles, KeptValidatorReadsBackAndEmptyRemovesIt) {
  const std::string path = scratch / "x.part.validator";
  ASSERT_TRUE(keepPartValidator(path, "\"e-1\""));
  EXPECT_EQ(readPartValidator(path), "\"e-1\"");
  ASSERT_TRUE(keepPartValidator(path, "\"e-2\""));
  EXPECT_EQ(readPartValidator(path), "\"e-2\"");
  ASSERT_TRUE(keepPartValidator(path, ""));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(keepPartValidator(path, ""));  // nothing there: nothing to do
}
