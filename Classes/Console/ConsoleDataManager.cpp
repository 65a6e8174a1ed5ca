/*
 * Keeps variables and commands in two instances of one slot registry and ranks their names against
 * typed text. Registrations pass a name check, become a heap entry and go through add, which hands
 * ownership to a slot; the numeric overloads first turn their number into text and then use the
 * text overload. Lookup goes from name to slot index to entry, while dumps and similarity searches
 * walk the slot arrays directly and skip nulls. Map and array must therefore change together: a
 * name is in the map exactly while its slot is occupied.
 */
#include "Console/ConsoleDataManager.h"

#include <algorithm>
#include <memory>

#include "Console/StringSimilarHelper.h"

namespace ConsoleLib {

namespace {

ConsoleDataManager* g_manager = nullptr;

// Works on both registries: Info only needs a similarity first and an entry pointer second, the
// order the braces fill. The result is ascending, so the best match is at the back.
template <class Info, class Entry>
std::vector<Info> similarEntries(const std::vector<Entry*>& slots, const std::string& input) {
  std::vector<Info> found;
  std::string typed = input;
  // Cuts the copy, not the caller's text: a 70-byte input is scored by its first 64 bytes.
  if (!ConsoleDataManager::makeNameValid(typed)) return found;
  StringSimilarHelper* helper = StringSimilarHelper::GetSingleton();
  for (Entry* entry : slots) {
    if (!entry) continue;
    const float similarity = helper->GetSimilarity(typed, entry->name);
    if (similarity >= ConsoleDataManager::kMinSimilarity) found.push_back({similarity, entry});
  }
  // Stable: equal similarities keep slot order, so the proposals are the same on every run.
  std::stable_sort(found.begin(), found.end(),
                   [](const Info& a, const Info& b) { return a.similarity < b.similarity; });
  return found;
}

}  // namespace

template <class Entry>
Entry* ConsoleDataManager::Registry<Entry>::add(Entry* entry) {
  // Holds the entry until a slot takes it, so it is freed if growing the array throws.
  std::unique_ptr<Entry> owned(entry);
  if (auto it = slotOf.find(entry->name); it != slotOf.end()) {
    // The name moves to the new entry, which takes the old one's slot.
    delete slots[it->second];
    slots[it->second] = owned.release();
    return entry;
  }
  // Reuses the first gap: with slots A, null, C a new D lands in slot 1 and is visited before C.
  auto freeSlot = std::find(slots.begin(), slots.end(), nullptr);
  size_t slot = static_cast<size_t>(freeSlot - slots.begin());
  if (freeSlot == slots.end()) {
    slots.push_back(nullptr);
    slot = slots.size() - 1;
  }
  slots[slot] = owned.release();
  slotOf[entry->name] = slot;
  return entry;
}

template <class Entry>
Entry* ConsoleDataManager::Registry<Entry>::find(const std::string& name) const {
  auto it = slotOf.find(name);
  return it == slotOf.end() ? nullptr : slots[it->second];
}

// Nulls the slot instead of erasing it from the array, since erasing would shift later entries
// away from the indices stored in slotOf. An unknown name changes nothing.
template <class Entry>
void ConsoleDataManager::Registry<Entry>::remove(const std::string& name) {
  auto it = slotOf.find(name);
  if (it == slotOf.end()) return;
  delete slots[it->second];
  slots[it->second] = nullptr;
  // Erasing by iterator avoids reading `name` after the delete, which matters when it refers to
  // the deleted entry's own name.
  slotOf.erase(it);
}

template <class Entry>
ConsoleDataManager::Registry<Entry>::~Registry() {
  for (Entry* entry : slots) delete entry;
}

ConsoleDataManager* ConsoleDataManager::GetSingleton() {
  if (!g_manager) {
    g_manager = new ConsoleDataManager();
    g_manager->Init();
  }
  return g_manager;
}

void ConsoleDataManager::Release() {
  delete g_manager;
  g_manager = nullptr;
}

bool ConsoleDataManager::isNameValid(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameLength;
}

bool ConsoleDataManager::makeNameValid(std::string& name) {
  if (name.empty()) return false;
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  return true;
}

ConsoleVariable* ConsoleDataManager::AddCVar(const std::string& name, const std::string& value,
                                             ConsoleVariableCallback callback,
                                             const std::string& help) {
  if (!isNameValid(name)) return nullptr;
  // The braces follow the record's field order, help before callback; ConsoleCommand has these two
  // the other way round.
  return m_variables.add(new ConsoleVariable{name, ConsoleValue(value), help, std::move(callback)});
}

// The number is kept as text: 60.0f is stored as "60.000000".
ConsoleVariable* ConsoleDataManager::AddCVar(const std::string& name, float value,
                                             ConsoleVariableCallback callback,
                                             const std::string& help) {
  ConsoleValue text;
  text.Set(value);
  return AddCVar(name, text.GetString(), std::move(callback), help);
}

ConsoleVariable* ConsoleDataManager::AddCVar(const std::string& name, int value,
                                             ConsoleVariableCallback callback,
                                             const std::string& help) {
  ConsoleValue text;
  text.Set(value);
  return AddCVar(name, text.GetString(), std::move(callback), help);
}

ConsoleCommand* ConsoleDataManager::AddCCmd(const std::string& name,
                                            ConsoleCommandCallback callback,
                                            const std::string& help) {
  if (!isNameValid(name)) return nullptr;
  return m_commands.add(new ConsoleCommand{name, std::move(callback), help});
}

ConsoleVariable* ConsoleDataManager::GetCVar(const std::string& name) const {
  return m_variables.find(name);
}

ConsoleCommand* ConsoleDataManager::GetCCmd(const std::string& name) const {
  return m_commands.find(name);
}

void ConsoleDataManager::RemoveCVar(const std::string& name) { m_variables.remove(name); }

void ConsoleDataManager::RemoveCCmd(const std::string& name) { m_commands.remove(name); }

// The dumper must not register entries from its callback: a new slot can reallocate the array
// under this loop.
void ConsoleDataManager::DumpCVar(IConsoleVariableDumper* dumper) const {
  if (!dumper) return;
  for (const ConsoleVariable* entry : m_variables.slots) {
    if (entry) dumper->DumpCVar(entry);
  }
}

void ConsoleDataManager::DumpCCmd(IConsoleCommandDumper* dumper) const {
  if (!dumper) return;
  for (const ConsoleCommand* entry : m_commands.slots) {
    if (entry) dumper->DumpCCmd(entry);
  }
}

std::vector<ConsoleDataManager::CVarSimilarInfo> ConsoleDataManager::GetSimilarCVars(
    const std::string& input) const {
  return similarEntries<CVarSimilarInfo>(m_variables.slots, input);
}

std::vector<ConsoleDataManager::CCmdSimilarInfo> ConsoleDataManager::GetSimilarCCmds(
    const std::string& input) const {
  return similarEntries<CCmdSimilarInfo>(m_commands.slots, input);
}

}  // namespace ConsoleLib
