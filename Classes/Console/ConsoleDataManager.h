#pragma once
// The process-wide registry of console variables and commands.
//
// Each registry is an ordered map from name to slot plus an array of slots; a removed entry
// leaves its slot null and the next registration takes the first null slot, so entries keep
// their slot for life and dumps and searches visit them in slot order. Names are 1 to 64 bytes
// and case-sensitive; AddCVar/AddCCmd refuse others with null. Registering a name again deletes
// the older entry and puts the new one in its slot, so the name finds the new entry and the slot
// order stays as it was. Registering runs no callback.
//
// GetSingleton() creates the registry on first use; Release() deletes every entry and the
// registry, so the next GetSingleton() starts empty. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "Console/ConsoleEntries.h"

namespace ConsoleLib {

class ConsoleDataManager {
 public:
  static constexpr size_t kMaxNameLength = 64;

  struct CVarSimilarInfo {
    float similarity = 0;
    ConsoleVariable* entry = nullptr;
  };
  struct CCmdSimilarInfo {
    float similarity = 0;
    ConsoleCommand* entry = nullptr;
  };

  static ConsoleDataManager* GetSingleton();
  static void Release();
  bool Init() { return true; }

  static bool isNameValid(const std::string& name);
  // False for an empty name; cuts a longer name to its first 64 bytes.
  static bool makeNameValid(std::string& name);

  ConsoleVariable* AddCVar(const std::string& name, const std::string& value,
                           ConsoleVariableCallback callback, const std::string& help);
  ConsoleVariable* AddCVar(const std::string& name, float value, ConsoleVariableCallback callback,
                           const std::string& help);
  ConsoleVariable* AddCVar(const std::string& name, int value, ConsoleVariableCallback callback,
                           const std::string& help);
  ConsoleCommand* AddCCmd(const std::string& name, ConsoleCommandCallback callback,
                          const std::string& help);

  ConsoleVariable* GetCVar(const std::string& name) const;
  ConsoleCommand* GetCCmd(const std::string& name) const;
  void RemoveCVar(const std::string& name);
  void RemoveCCmd(const std::string& name);

  // Once per occupied slot, in slot order.
  void DumpCVar(IConsoleVariableDumper* dumper) const;
  void DumpCCmd(IConsoleCommandDumper* dumper) const;

  // The entries whose similarity to the input (cut to 64 bytes) is at least 0.4, in ascending
  // similarity; equal similarities stay in slot order. An empty input finds nothing.
  std::vector<CVarSimilarInfo> GetSimilarCVars(const std::string& input) const;
  std::vector<CCmdSimilarInfo> GetSimilarCCmds(const std::string& input) const;

  static constexpr float kMinSimilarity = 0.4f;

 private:
  template <class Entry>
  struct Registry {
    std::map<std::string, size_t> slotOf;
    std::vector<Entry*> slots;  // null where an entry was removed
    Entry* add(Entry* entry);
    Entry* find(const std::string& name) const;
    void remove(const std::string& name);
    ~Registry();
  };

  ConsoleDataManager() = default;
  ~ConsoleDataManager() = default;

  Registry<ConsoleVariable> m_variables;
  Registry<ConsoleCommand> m_commands;
};

}  // namespace ConsoleLib
