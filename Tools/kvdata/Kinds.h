#pragma once
// One source format per kind of data file: build (source text -> file bytes), dump (file bytes ->
// source text) and check (a one-line summary). Build throws SourceError for a bad source; dump and
// check throw DamagedFile for a file that does not parse.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct DamagedFile : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Kind {
  const char* name;
  const char* description;
  std::vector<uint8_t> (*build)(const std::string& source);
  std::string (*dump)(const std::vector<uint8_t>& file);
  std::string (*check)(const std::vector<uint8_t>& file);
};

const Kind* findKind(const std::string& name);
const std::vector<Kind>& allKinds();

// Ship times in a source are seconds, whole quarters so that they survive the float the file
// stores; frames, or -1 for any other value.
int sourceSecondsToFrames(float seconds);
extern const char kQuarterSecondsRule[];

// The script kind's text form (ScriptText.cpp).
std::vector<uint8_t> buildScript(const std::string& source);
std::string dumpScript(const std::vector<uint8_t>& file);
std::string checkScript(const std::vector<uint8_t>& file);
