/*
 * Translates script files between bytes and ScriptFile records, driven by one table that gives the
 * arguments of each command. commandTable expands the compact rows once, and scriptCommandInfo
 * looks them up by id or by name. parseScriptFile and writeScriptFile walk the same argument list
 * in the same order, so a change to a row changes reading and writing together, and files written
 * with the old row no longer match.
 */
#include "Data/ScriptFile.h"

#include <cmath>
#include <sstream>

#include "Data/CatalogueFile.h"
#include "Data/DataFile.h"
#include "Data/DataFormat.h"
#include "Data/FileDataReader.h"
#include "Data/FileDataWriter.h"

namespace {

// id, command word, arguments as "kind:name" (kinds as in ScriptArgKind).
struct CommandRow {
  int id;
  const char* name;
  const char* args;
};

// Each row must stand at the position of its id, because the lookup by id uses the id as an index.
// The number of rows must equal kScriptCommandCount: a row too few would leave a zeroed entry with
// null text pointers.
constexpr CommandRow kCommands[kScriptCommandCount] = {
    {0, "camera_jump", "f:x f:y"},
    {1, "camera_glide", "f:x f:y i:speed"},
    {2, "camera_glide_unit", "i:unit i:speed"},
    {3, "camera_follow", "i:unit i:speed"},
    {4, "build_ship", "i:unit f:x f:y i:rotation b:player u:ship"},
    {5, "move_ship", "i:unit f:x f:y b:straight"},
    {6, "ship_attack", "i:attacker i:target i:weapon f:x f:y"},
    {7, "text", "i:text b:wait"},
    {8, "delay", "i:frames"},
    {9, "end_to_battle", ""},
    {10, "end_to_chapter", ""},
    {11, "end_to_round", ""},
    {12, "jump_to_script", "i:script"},
    {13, "screen_fade_in", "i:frames i:red i:green i:blue i:alpha"},
    {14, "screen_fade_out", "i:frames"},
    {15, "label_fade_in",
     "f:x f:y i:tag i:frames i:text i:font_text i:font_size i:width i:height i:red i:green i:blue"},
    {16, "label_fade_out", "i:tag i:frames"},
    {17, "map", "t:file"},
    {18, "image_create", "n:path t:file f:x f:y i:z f:absolute"},
    {19, "image_remove", "n:path"},
    {20, "play_music", "t:file"},
    {21, "stop_music", ""},
    {22, "play_sfx", "t:file"},
    {23, "dialogue", "i:speaker i:message i:unit i:portrait b:wait"},
    {24, "no_letterbox", ""},
    {25, "skip_disable", ""},
    {26, "ship_fire_system", "i:unit b:enable"},
    {27, "show_play_view", "b:show"},
    {28, "enable_touch", "b:enable"},
    {29, "control_buy", "i:target"},
    {30, "control_tile", "f:x f:y"},
    {31, "control_unit", "i:target"},
    {32, "control_command", "i:target"},
    {33, "tutorial_ships", "n:ships"},
    {34, "set_money", "i:coins"},
    {35, "arrow_text", "i:tag i:text f:x f:y i:direction b:screen"},
    {36, "delete_arrow_text", "i:tag"},
    {37, "end_to_main_menu", ""},
    {38, "touch_hand", "i:tag f:x f:y b:screen"},
    {39, "remove_touch_hand", "i:tag"},
    {40, "camera_shake", "i:frames f:x f:y"},
    {41, "explode_effect", "i:delay i:kind f:x f:y"},
    {42, "ship_damage", "i:unit i:damage"},
    {43, "smoke_effect", "i:delay i:rotation f:x f:y"},
    {44, "camera_glide_nowait", "f:x f:y i:speed"},
    {45, "camera_glide_unit_nowait", "i:unit i:speed"},
    {46, "assistant", "i:tag i:text b:wait"},
    {47, "delete_assistant", "i:tag"},
};

const std::vector<ScriptCommandInfo>& commandTable() {
  // Built on first use and not changed afterwards, so the pointers handed out by scriptCommandInfo
  // stay valid.
  static const std::vector<ScriptCommandInfo> table = [] {
    std::vector<ScriptCommandInfo> rows;
    for (const CommandRow& row : kCommands) {
      ScriptCommandInfo info;
      info.id = row.id;
      info.name = row.name;
      // Splits the row at spaces. For "f:x" the first letter is itself the ScriptArgKind value,
      // here Float, and the text after the colon gives the name "x". An empty string yields a
      // command without arguments.
      std::istringstream words(row.args);
      std::string word;
      while (words >> word) info.args.push_back({static_cast<ScriptArgKind>(word[0]), word.substr(2)});
      rows.push_back(std::move(info));
    }
    return rows;
  }();
  return table;
}

}  // namespace

const ScriptCommandInfo* scriptCommandInfo(int id) {
  if (id < 0 || id >= kScriptCommandCount) return nullptr;
  return &commandTable()[static_cast<size_t>(id)];
}

// Names are compared exactly, including case; an unknown word gives nullptr.
const ScriptCommandInfo* scriptCommandInfo(const std::string& name) {
  for (const auto& info : commandTable())
    if (info.name == name) return &info;
  return nullptr;
}

bool parseScriptFile(const std::vector<uint8_t>& file, ScriptFile& script, std::string& error) {
  // The caller's script is emptied at once and filled only at the very end, so a failure leaves it
  // empty and not half read.
  script = ScriptFile();
  if (!verifyTrailer(file, DigestKind::Plain, &error)) return false;
  // The reader is given the content without the trailer, so no record can run into the digest.
  FileDataReader r(file.data(), file.size() - kTrailerSize);
  ScriptFile parsed;
  parsed.marker = r.readInt();
  if (!r.failed() && parsed.marker != 0) r.fail("format marker " + std::to_string(parsed.marker) + " is not 0");
  // An unknown id consumes only itself, so the smallest record is 4 bytes.
  int count = r.readCount(4);
  parsed.records.reserve(static_cast<size_t>(count));
  // A failed read does not leave the loop at once. The rest of the record is still walked, the
  // loop ends before the next one, and the check after it discards everything.
  for (int n = 0; n < count && !r.failed(); ++n) {
    ScriptRecord& record = parsed.records.emplace_back();
    record.id = r.readInt();
    const ScriptCommandInfo* info = scriptCommandInfo(record.id);
    // With no known layout there is nothing more to read, so the next record is taken to start
    // right after this id.
    if (!info) continue;
    record.args.resize(info->args.size());
    for (size_t a = 0; a < info->args.size(); ++a) {
      ScriptValue& v = record.args[a];
      switch (info->args[a].kind) {
        case ScriptArgKind::Int:
        case ScriptArgKind::Bool: v.i = r.readInt(); break;
        case ScriptArgKind::Float:
          v.f = r.readFloat();
          // Infinity and NaN are valid bit patterns in the file, so they have to be refused
          // explicitly before they reach coordinates.
          if (!std::isfinite(v.f)) r.fail("argument " + info->args[a].name + " of " + info->name + " is not finite");
          break;
        case ScriptArgKind::Text: v.text = r.readString(kTextFieldWidth); break;
        case ScriptArgKind::List: v.list = r.readIntList(); break;
        case ScriptArgKind::Unit: readShipRecord(r, v.unit); break;
      }
    }
  }
  if (r.failed()) {
    error = r.error();
    return false;
  }
  script = std::move(parsed);
  return true;
}

std::vector<uint8_t> writeScriptFile(const ScriptFile& script) {
  std::vector<uint8_t> bytes;
  FileDataWriter w(bytes, kMaxDataFileSize);
  w.writeInt(script.marker);
  w.writeInt(static_cast<int32_t>(script.records.size()));
  for (const ScriptRecord& record : script.records) {
    w.writeInt(record.id);
    const ScriptCommandInfo* info = scriptCommandInfo(record.id);
    // Mirrors the reader: an unknown id is written alone, even if the record holds arguments.
    if (!info) continue;
    for (size_t a = 0; a < info->args.size(); ++a) {
      static const ScriptValue kZero;
      // The table decides how many arguments are written, not the record. Missing ones go out as
      // default values and surplus ones are dropped: a camera_jump holding only x = 5 is written
      // as 5 and 0, which keeps the following records aligned.
      const ScriptValue& v = a < record.args.size() ? record.args[a] : kZero;
      switch (info->args[a].kind) {
        case ScriptArgKind::Int:
        case ScriptArgKind::Bool: w.writeInt(v.i); break;
        case ScriptArgKind::Float: w.writeFloat(v.f); break;
        case ScriptArgKind::Text: w.writeString(v.text, kTextFieldWidth); break;
        case ScriptArgKind::List: w.writeIntList(v.list); break;
        case ScriptArgKind::Unit: writeShipRecord(w, v.unit); break;
      }
    }
  }
  // An empty result is the only sign of failure, for instance when the content outgrows
  // kMaxDataFileSize. Callers must check for it before storing the bytes.
  if (w.failed()) return {};
  // Comes last because the trailer has to cover the finished content.
  appendTrailer(bytes, DigestKind::Plain);
  return bytes;
}
