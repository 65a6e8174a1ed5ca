#pragma once
// One source format per kind of data file: build (source text -> file bytes), dump (file bytes ->
// source text) and check (a one-line summary). Build throws SourceError for a bad source; dump and
// check throw DamagedFile for a file that does not parse. What does not stop the work (a file name
// that breaks the path rule, a file kvdata would not write byte for byte) is a warning.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Data/DataNames.h"

struct DamagedFile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Warnings = std::vector<std::string>;

struct Kind {
  const char* name;
  const char* description;
  std::vector<uint8_t> (*build)(const std::string& source, Warnings& warnings);
  std::string (*dump)(const std::vector<uint8_t>& file);
  std::string (*summary)(const std::vector<uint8_t>& file, Warnings& warnings);
};

const Kind* findKind(const std::string& name);
const std::vector<Kind>& allKinds();

// The summary, and a warning when the file is not in the layout kvdata writes (records out of
// order or repeated, bytes after a text's NUL, a full text field): its dump then builds a file
// that differs from it, though the game reads both the same.
std::string checkFile(const Kind& kind, const std::vector<uint8_t>& file, Warnings& warnings);
// Empty when build(dump(file)) is the file itself, else the warning checkFile gives.
std::string layoutWarning(const Kind& kind, const std::vector<uint8_t>& file);

// A warning for each file name that breaks the path rule.
void warnRefusedNames(const std::vector<RefusedName>& names, Warnings& warnings);

// The script kind's text form (ScriptText.cpp).
std::vector<uint8_t> buildScript(const std::string& source, Warnings& warnings);
std::string dumpScript(const std::vector<uint8_t>& file);
std::string summaryScript(const std::vector<uint8_t>& file, Warnings& warnings);
