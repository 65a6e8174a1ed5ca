/*
 * Turns a list of named byte blocks into ZIP bytes and back by way of minizip, which here works on
 * a file path, not on memory. Both directions therefore go through a TempFile: writing lets
 * minizip fill it and then reads it back, reading copies the archive into it first. Failures are
 * noted while the minizip handle is open and thrown once it is closed.
 */
#include "ScriptArchive.h"

#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Assets/FileUtils.h"

namespace {

// minizip works on files: a private temporary that is removed whatever happens.
class TempFile {
 public:
  TempFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvdata-zip-XXXXXX").string();
    // mkstemp creates the file and replaces the X's of the pattern in place, so the final path is
    // known only after this call.
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    close(fd);
    m_path = pattern;
  }
  ~TempFile() { std::remove(m_path.c_str()); }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool isZipArchive(const std::vector<uint8_t>& bytes) {
  // This is the signature of a member's local header, so an archive with no members, which starts
  // with its end record, gives false.
  return bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

std::vector<uint8_t> writeScriptArchive(std::vector<ArchiveMember> members, bool deflate) {
  std::sort(members.begin(), members.end(),
            [](const ArchiveMember& a, const ArchiveMember& b) { return a.name < b.name; });
  for (size_t i = 0; i < members.size(); ++i) {
    if (!kv::FileUtils::isSafeRelativeName(members[i].name))
      throw std::runtime_error("member name \"" + members[i].name + "\" breaks the path rule");
    // Sorting has put equal names side by side, so comparing with the previous one finds every
    // repeat.
    if (i > 0 && members[i].name == members[i - 1].name)
      throw std::runtime_error("member \"" + members[i].name + "\" given twice");
  }
  TempFile file;
  zipFile zip = zipOpen(file.path().c_str(), APPEND_STATUS_CREATE);
  if (!zip) throw std::runtime_error("cannot write the archive");
  bool ok = true;
  for (const ArchiveMember& member : members) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;  // 1980-01-01 00:00:00; tm_mon counts from 0
    ok = zipOpenNewFileInZip(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                             deflate ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION) == ZIP_OK;
    // An empty member skips the write but keeps its entry, with size 0.
    if (ok && !member.bytes.empty())
      ok = zipWriteInFileInZip(zip, member.bytes.data(), unsigned(member.bytes.size())) == ZIP_OK;
    if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
    if (!ok) break;
  }
  // Closing writes the central directory, so it must come before the file is read back; it also
  // runs after a failed member, to release the handle.
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  if (!ok) throw std::runtime_error("cannot write the archive");
  return readAll(file.path());
}

std::vector<ArchiveMember> readScriptArchive(const std::vector<uint8_t>& archive) {
  TempFile file;
  {
    // The inner block ends the stream's life, which flushes the bytes to disk before unzOpen reads
    // them.
    std::ofstream out(file.path(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
    if (!out) throw std::runtime_error("cannot write a temporary file");
  }
  unzFile zip = unzOpen(file.path().c_str());
  if (!zip) throw std::runtime_error("not a readable ZIP archive");
  std::vector<ArchiveMember> members;
  // Set instead of throwing inside the loop, so that unzClose still runs.
  std::string problem;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info info;
    char name[256] = {};
    if (unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      problem = "a damaged entry";
      break;
    }
    ArchiveMember member{name, {}};
    // The declared size is checked before it is used to allocate the buffer.
    if (info.uncompressed_size > kv::FileUtils::kMaxFileSize || unzOpenCurrentFile(zip) != UNZ_OK) {
      problem = "member " + member.name + " cannot be read";
      break;
    }
    member.bytes.resize(info.uncompressed_size);
    int got = member.bytes.empty()
                  ? 0
                  : unzReadCurrentFile(zip, member.bytes.data(), unsigned(member.bytes.size()));
    const int closed = unzCloseCurrentFile(zip);
    // A short read or a negative error code both differ from the size; closing reports a wrong
    // checksum once the whole member is read.
    if (got != int(member.bytes.size()) || closed != UNZ_OK) {
      problem = "member " + member.name + " is damaged";
      break;
    }
    members.push_back(std::move(member));
  }
  unzClose(zip);
  if (!problem.empty()) throw std::runtime_error(problem);
  return members;
}
