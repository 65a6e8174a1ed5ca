// kvdata: builds the game's binary data files from their text sources, dumps them back, checks them.
//   kvdata build KIND SOURCE OUTPUT   kvdata dump KIND BINARY   kvdata check KIND BINARY
// Errors name the file and the field or line, and exit 1; a failed build leaves no output file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "Data/DataFile.h"
#include "JsonSource.h"
#include "Kinds.h"

namespace {

void printUsage(std::ostream& out) {
  out << "usage: kvdata build KIND SOURCE OUTPUT\n"
         "       kvdata dump KIND BINARY\n"
         "       kvdata check KIND BINARY\n"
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

// Temporary file beside the output, then a rename: the output is whole or absent.
bool writeFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  ok = std::fclose(f) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  std::remove(temp.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    printUsage(std::cout);
    return 0;
  }
  if (argc < 4) return usage();
  std::string command = argv[1];
  const Kind* kind = findKind(argv[2]);
  if (!kind) {
    std::cerr << "kvdata: unknown kind \"" << argv[2] << "\"\n";
    return usage();
  }
  std::string input = argv[3];
  std::string content;
  if ((command == "build" && argc != 5) || (command != "build" && argc != 4)) return usage();
  if (!readFile(input, content)) {
    std::cerr << input << ": cannot read the file\n";
    return 1;
  }
  try {
    if (command == "build") {
      std::vector<uint8_t> bytes = kind->build(content);
      if (bytes.empty()) throw SourceError("the file would exceed the size limit");
      if (!writeFileWhole(argv[4], bytes)) {
        std::cerr << argv[4] << ": cannot write the output\n";
        return 1;
      }
    } else if (command == "dump" || command == "check") {
      std::vector<uint8_t> bytes(content.begin(), content.end());
      std::cout << (command == "dump" ? kind->dump(bytes) : kind->check(bytes) + "\n");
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
