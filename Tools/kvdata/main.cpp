// kvdata: builds the game's binary data files from their text sources, dumps them back, checks
// them.
//   kvdata build KIND SOURCE OUTPUT   kvdata dump KIND BINARY   kvdata check KIND BINARY
//   kvdata pack script OUTPUT SOURCES...   (the script archive: each source compiled, as a member
//                                           named after it with ".bin")
//   kvdata lint script RESOURCES SOURCES...  (ScriptLint.h)
// `check script` on an archive checks every member.
// Errors name the file and the field or line, and exit 1; a failed build leaves no output file.
// Warnings ("FILE: warning: ...") go to standard error and do not change the status.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "Assets/FileUtils.h"
#include "Data/DataFile.h"
#include "JsonSource.h"
#include "Kinds.h"
#include "ScriptArchive.h"
#include "ScriptLint.h"

namespace {

void printUsage(std::ostream& out) {
  out << "usage: kvdata build KIND SOURCE OUTPUT\n"
         "       kvdata dump KIND BINARY\n"
         "       kvdata check KIND BINARY\n"
         "       kvdata pack script OUTPUT SOURCES...\n"
         "       kvdata lint script RESOURCES SOURCES...\n"
         "kinds:\n";
  for (const Kind& kind : allKinds()) out << "  " << kind.name << "  " << kind.description << "\n";
}

int usage() {
  printUsage(std::cerr);
  return 2;
}

bool readFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (!in && !in.eof()) return false;
  out = buffer.str();
  return out.size() <= kMaxDataFileSize;
}

// True when output names the very file input does (the same path, a link, another name for it).
bool isSameFile(const std::string& input, const std::string& output) {
  struct stat in, out;
  return stat(input.c_str(), &in) == 0 && stat(output.c_str(), &out) == 0 &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

void printWarnings(const std::string& file, const Warnings& warnings) {
  for (const std::string& w : warnings) std::cerr << file << ": warning: " << w << "\n";
}

std::string stemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

int packScripts(const std::string& output, const std::vector<std::string>& sources) {
  std::vector<ArchiveMember> members;
  for (const std::string& source : sources) {
    std::string content;
    if (!readFile(source, content)) {
      std::cerr << source << ": cannot read the file\n";
      return 1;
    }
    Warnings warnings;
    try {
      members.push_back({stemOf(source) + ".bin", buildScript(content, warnings)});
    } catch (const SourceError& e) {
      std::cerr << source << ": " << e.what() << "\n";
      return 1;
    }
    printWarnings(source, warnings);
  }
  std::vector<uint8_t> archive;
  try {
    archive = writeScriptArchive(std::move(members));
  } catch (const std::exception& e) {
    std::cerr << output << ": " << e.what() << "\n";
    return 1;
  }
  if (!kv::FileUtils::getInstance()->writeFileAtomically(output, archive.data(), archive.size())) {
    std::cerr << output << ": cannot write the output\n";
    return 1;
  }
  return 0;
}

// Every member's summary, or the first damage found.
int checkArchive(const std::string& input, const std::vector<uint8_t>& bytes) {
  const Kind* kind = findKind("script");
  try {
    for (const ArchiveMember& member : readScriptArchive(bytes)) {
      Warnings warnings;
      try {
        std::cout << member.name << ": " << checkFile(*kind, member.bytes, warnings) << "\n";
      } catch (const DamagedFile& e) {
        std::cerr << input << ": member " << member.name << ": damaged script file: " << e.what()
                  << "\n";
        return 1;
      }
      printWarnings(input + ": " + member.name, warnings);
    }
  } catch (const std::exception& e) {
    std::cerr << input << ": damaged script archive: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    printUsage(std::cout);
    return 0;
  }
  if (argc < 4) return usage();
  std::string command = argv[1];
  if (command == "pack" || command == "lint") {
    if (std::string(argv[2]) != "script" || argc < 5) return usage();
    const std::vector<std::string> sources(argv + 4, argv + argc);
    if (command == "pack") return packScripts(argv[3], sources);
    return lintScripts(argv[3], sources, std::cout, std::cerr);
  }
  const Kind* kind = findKind(argv[2]);
  if (!kind) {
    std::cerr << "kvdata: unknown kind \"" << argv[2] << "\"\n";
    return usage();
  }
  std::string input = argv[3];
  std::string content;
  if ((command == "build" && argc != 5) || (command != "build" && argc != 4)) return usage();
  if (command == "build" && isSameFile(input, argv[4])) {
    std::cerr << argv[4] << ": is the source itself; the build would overwrite it\n";
    return 1;
  }
  if (!readFile(input, content)) {
    std::cerr << input << ": cannot read the file\n";
    return 1;
  }
  Warnings warnings;
  try {
    if (command == "build") {
      std::vector<uint8_t> bytes = kind->build(content, warnings);
      if (bytes.empty()) throw SourceError("the file would exceed the size limit");
      printWarnings(input, warnings);
      // A fresh temporary beside the output, then a rename: the output is whole or absent, and no
      // file of the user's is ever taken for the temporary.
      if (!kv::FileUtils::getInstance()->writeFileAtomically(argv[4], bytes.data(), bytes.size())) {
        std::cerr << argv[4] << ": cannot write the output\n";
        return 1;
      }
    } else if (command == "dump" || command == "check") {
      std::vector<uint8_t> bytes(content.begin(), content.end());
      if (command == "check" && std::string(kind->name) == "script" && isZipArchive(bytes))
        return checkArchive(input, bytes);
      std::string out;
      if (command == "dump") {
        out = kind->dump(bytes);
        std::string layout = layoutWarning(*kind, bytes);
        if (!layout.empty()) warnings.push_back(layout);
      } else {
        out = checkFile(*kind, bytes, warnings) + "\n";
      }
      printWarnings(input, warnings);
      std::cout << out;
    } else {
      return usage();
    }
  } catch (const SourceError& e) {
    std::cerr << input << ": " << e.what() << "\n";
    return 1;
  } catch (const DamagedFile& e) {
    std::cerr << input << ": damaged " << kind->name << " file: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
