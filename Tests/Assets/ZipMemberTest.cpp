// Reading one member of a ZIP archive, and every way an archive can be wrong.

#include <zip.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "AssetsTestSupport.h"

namespace kv::test {
namespace {

struct Member {
  std::string name;
  std::string content;
  int method;  // 0 stored, Z_DEFLATED
};

void buildZip(const std::string& path, const std::vector<Member>& members) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const Member& m : members) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, m.method,
                                    Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, m.content.data(), static_cast<unsigned>(m.content.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::string text(const std::vector<uint8_t>& data) { return std::string(data.begin(), data.end()); }

uint32_t readLe32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

void writeLe32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

size_t find(const std::string& bytes, const std::string& what) {
  size_t at = bytes.find(what);
  EXPECT_NE(at, std::string::npos);
  return at == std::string::npos ? 0 : at;
}

// Compressible but not trivial, so the deflated stream is long enough to damage in its middle.
std::string scriptBytes() {
  std::string s;
  for (int i = 0; i < 4000; ++i) s += "cmd " + std::to_string(i * 31 % 977) + ";\n";
  return s;
}

class ZipMember : public FileUtilsTest {
 protected:
  void SetUp() override {
    FileUtilsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(buildZip(root() + "data/script.bin", {{"main.scr", scriptBytes(), Z_DEFLATED},
                                          {"dir/stored.txt", "STORED-PAYLOAD-0123456789", 0},
                                          {"empty.txt", "", Z_DEFLATED},
                                          {"../escape.txt", "outside", 0}}));
    m_archive = readFile(root() + "data/script.bin");
  }
  // Writes a damaged copy of the archive and reads `member` from it.
  std::vector<uint8_t> readDamaged(const std::function<void(std::string&)>& damage, const std::string& member) {
    std::string bytes = m_archive;
    damage(bytes);
    writeFile(root() + "data/damaged.bin", bytes);
    return files()->getFileDataFromZip("data/damaged.bin", member);
  }

  std::string m_archive;
};

TEST_F(ZipMember, ReadsStoredAndDeflatedMembersExactly) {
  EXPECT_EQ(text(files()->getFileDataFromZip("data/script.bin", "main.scr")), scriptBytes());
  EXPECT_EQ(text(files()->getFileDataFromZip("data/script.bin", "dir/stored.txt")), "STORED-PAYLOAD-0123456789");
  EXPECT_EQ(text(files()->getFileDataFromZip(root() + "data/script.bin", "empty.txt")), "");
}

TEST_F(ZipMember, ArchiveNameResolvesThroughTheUpdateFolder) {
  ASSERT_NO_FATAL_FAILURE(buildZip(writable() + "update_dlc/data/script.bin", {{"main.scr", "updated", Z_DEFLATED}}));
  EXPECT_EQ(text(files()->getFileDataFromZip("data/script.bin", "main.scr")), "updated");
}

TEST_F(ZipMember, MissingOrRefusedNamesGiveEmptyAndALogLine) {
  struct Case {
    std::string archive, member;
  };
  const Case cases[] = {
      {"data/none.bin", "main.scr"},       // no archive
      {"data/script.bin", "missing.scr"},  // no member
      {"data/script.bin", "MAIN.SCR"},     // names are case-sensitive
      {"data/script.bin", "../escape.txt"},  // present, but refused by the path rule
      {"data/script.bin", "/main.scr"},
      {"data/script.bin", ""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_TRUE(files()->getFileDataFromZip(c.archive, c.member).empty()) << c.archive << ":" << c.member;
    EXPECT_FALSE(log.lines().empty()) << c.archive << ":" << c.member;
  }
}

TEST_F(ZipMember, DamagedArchivesGiveEmpty) {
  struct Case {
    const char* what;
    const char* member;
    std::function<void(std::string&)> damage;
  };
  // Offsets in the central-directory record of a member.
  const size_t kCompressedSize = 20, kUncompressedSize = 24;
  auto centralRecord = [](const std::string& bytes, const std::string& name) {
    // The central record ends with the name; its fixed part is 46 bytes long.
    size_t at = bytes.rfind(name);
    return at - 46;
  };
  // Applies `change` to the uncompressed size in the member's central record and local header
  // (which the central record points to); a stored member's compressed size follows along.
  auto setBothSizes = [&](std::string& b, const std::string& name, uint32_t (*change)(uint32_t)) {
    size_t rec = centralRecord(b, name);
    size_t local = readLe32(b, rec + 42);
    bool stored = b[rec + 10] == 0;
    for (size_t at : {rec + kUncompressedSize, local + 22}) writeLe32(b, at, change(readLe32(b, at)));
    if (stored) {
      for (size_t at : {rec + kCompressedSize, local + 18}) writeLe32(b, at, change(readLe32(b, at)));
    }
  };
  const Case cases[] = {
      {"not a zip at all", "main.scr", [](std::string& b) { b = "PK\x03\x04 nonsense nonsense nonsense"; }},
      {"cut in half", "main.scr", [](std::string& b) { b.resize(b.size() / 2); }},
      {"empty file", "main.scr", [](std::string& b) { b.clear(); }},
      {"stored byte flipped", "dir/stored.txt",
       [](std::string& b) { b[find(b, "STORED-PAYLOAD") + 3] ^= 0x20; }},
      {"deflated stream damaged", "main.scr",
       [](std::string& b) {
         size_t data = 30 + (static_cast<uint8_t>(b[26]) | static_cast<uint8_t>(b[27]) << 8) +
                       (static_cast<uint8_t>(b[28]) | static_cast<uint8_t>(b[29]) << 8);
         for (size_t i = 0; i < 8; ++i) b[data + 40 + i] ^= 0x5a;
       }},
      {"central and local sizes disagree", "main.scr",
       [&](std::string& b) {
         size_t rec = centralRecord(b, "main.scr");
         writeLe32(b, rec + kUncompressedSize, readLe32(b, rec + kUncompressedSize) / 2);
       }},
      // Both headers agree on a wrong size: the data runs out, or the checksum gives it away.
      {"size claims more than there is", "dir/stored.txt",
       [&](std::string& b) { setBothSizes(b, "dir/stored.txt", [](uint32_t n) { return n + 100; }); }},
      {"size claims less than there is", "main.scr",
       [&](std::string& b) { setBothSizes(b, "main.scr", [](uint32_t n) { return n / 2; }); }},
      {"size far beyond the limit", "main.scr",
       [&](std::string& b) { writeLe32(b, centralRecord(b, "main.scr") + kUncompressedSize, 0xfffffff0u); }},
      {"compressed size past the end", "main.scr",
       [&](std::string& b) { writeLe32(b, centralRecord(b, "main.scr") + kCompressedSize, 0x7ffffff0u); }},
      {"unknown compression method", "dir/stored.txt",
       [&](std::string& b) {
         size_t rec = centralRecord(b, "dir/stored.txt");
         b[rec + 10] = 99;
       }},
      {"marked encrypted", "dir/stored.txt",
       [&](std::string& b) { b[centralRecord(b, "dir/stored.txt") + 8] |= 1; }},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_TRUE(readDamaged(c.damage, c.member).empty()) << c.what;
    EXPECT_FALSE(log.lines().empty()) << c.what;
  }
  // The undamaged members of a partly damaged archive still read.
  EXPECT_EQ(text(readDamaged([](std::string& b) { b[find(b, "STORED-PAYLOAD") + 3] ^= 0x20; }, "main.scr")),
            scriptBytes());
}

}  // namespace
}  // namespace kv::test
