/*
 * Turns one parsed script record into the command object that carries it out. The record's id
 * finds its entry in the command table, the argument counts are compared, and a switch reads the
 * arguments by position through Args and hands them to a constructor. The count check has to come
 * before the switch, because Args indexes the vector without bounds checks. Ids that share a class
 * either build the same object and differ later by the type the caller sets, or pass a number that
 * tells them apart.
 */
#include "Script/ScriptCmdFactory.h"

#include "Script/ScriptCmd_Camera.h"
#include "Script/ScriptCmd_DelayTime.h"
#include "Script/ScriptCmd_Dialogue.h"
#include "Script/ScriptCmd_Effects.h"
#include "Script/ScriptCmd_SceneEnd.h"
#include "Script/ScriptCmd_Screen.h"
#include "Script/ScriptCmd_Sound.h"
#include "Script/ScriptCmd_Tutorial.h"
#include "Script/ScriptCmd_Units.h"

namespace {

// The arguments of one record, by position in its id's table.
class Args {
 public:
  // Holds a reference to the record's vector, not a copy, so an Args must not outlive its record;
  // here it lives for one call.
  explicit Args(const ScriptRecord& record) : m_args(record.args) {}
  int I(size_t i) const { return m_args[i].i; }
  // Every nonzero integer counts as true, negative ones too.
  bool B(size_t i) const { return m_args[i].i != 0; }
  float F(size_t i) const { return m_args[i].f; }
  // A tile fills two slots, i and i + 1, so the argument after Tile(1) is number 3, as in case 4.
  kv::Vec2 Tile(size_t i) const { return kv::Vec2(m_args[i].f, m_args[i + 1].f); }
  const std::string& T(size_t i) const { return m_args[i].text; }
  const std::vector<int>& L(size_t i) const { return m_args[i].list; }
  const _SHIP_DATA& U(size_t i) const { return m_args[i].unit; }
  // Keeps the low 8 bits and does not clamp: 255 stays 255, 256 becomes 0 and -1 becomes 255.
  uint8_t Byte(size_t i) const { return uint8_t(m_args[i].i & 0xFF); }

 private:
  const std::vector<ScriptValue>& m_args;
};

}  // namespace

std::unique_ptr<ScriptCmd> CreateScriptCmd(const ScriptRecord& record) {
  const ScriptCommandInfo* info = scriptCommandInfo(record.id);
  // Past this line the record has as many arguments as its table entry, so a case that reads a new
  // position needs the table extended with it.
  if (!info || record.args.size() != info->args.size()) return nullptr;
  const Args a(record);
  switch (record.id) {
    case 0: return std::make_unique<ScriptCmd_Camera>(a.Tile(0), -1, 0);
    case 1:
    // Ids 1 and 44 build identical objects; whether the script waits is decided in Excute from
    // m_type, so the type must be set before the command runs.
    case 44: return std::make_unique<ScriptCmd_Camera>(a.Tile(0), -1, a.I(2));
    case 2:
    case 3:
    // The tile is a filler here: the glides ask the unit for its tile when they run, and the
    // follow passes the unit id on.
    case 45: return std::make_unique<ScriptCmd_Camera>(kv::Vec2(), a.I(0), a.I(1));
    case 4: return std::make_unique<ScriptCmd_BuildShip>(a.I(0), a.Tile(1), a.I(3), a.B(4), a.U(5));
    case 5: return std::make_unique<ScriptCmd_MoveShip>(a.I(0), a.Tile(1), a.B(3));
    case 6: return std::make_unique<ScriptCmd_ShipAttack>(a.I(0), a.I(1), a.I(2), a.Tile(3));
    case 7: return std::make_unique<ScriptCmd_Text>(a.I(0), a.B(1));
    case 8: return std::make_unique<ScriptCmd_DelayTime>(a.I(0));
    case 9: return std::make_unique<ScriptCmd_EndToBattle>();
    case 10: return std::make_unique<ScriptCmd_EndToChapterScene>();
    case 11: return std::make_unique<ScriptCmd_EndToRoundScene>();
    case 12: return std::make_unique<ScriptCmd_JumpToScript>(a.I(0));
    case 13:
      return std::make_unique<ScriptCmd_ScreenFadeIn>(
          a.I(0), kv::Color4B(a.Byte(1), a.Byte(2), a.Byte(3), a.Byte(4)));
    case 14: return std::make_unique<ScriptCmd_ScreenFadeOut>(a.I(0));
    case 15: {
      // Tile(0) takes slots 0 and 1, so the tag starts at 2; the named fields keep the long run of
      // integers from being swapped unnoticed.
      ScriptLabelArgs label;
      label.relative = a.Tile(0);
      label.tag = a.I(2);
      label.fadeFrames = a.I(3);
      label.textId = a.I(4);
      label.fontTextId = a.I(5);
      label.fontSize = a.I(6);
      label.boxWidth = a.I(7);
      label.boxHeight = a.I(8);
      label.color = kv::Color3B(a.Byte(9), a.Byte(10), a.Byte(11));
      return std::make_unique<ScriptCmd_LabelFadeIn>(label);
    }
    case 16: return std::make_unique<ScriptCmd_LabelFadeOut>(a.I(0), a.I(1));
    case 18:
      // The last argument is read as a float, unlike the flags that go through B; a nonzero value
      // makes the position absolute.
      return std::make_unique<ScriptCmd_ImageCreate>(a.L(0), a.T(1), a.Tile(2), a.I(4),
                                                     a.F(5) != 0);
    case 19: return std::make_unique<ScriptCmd_ImageRemove>(a.L(0));
    case 20: return std::make_unique<ScriptCmd_PlayMusic>(a.T(0));
    case 21: return std::make_unique<ScriptCmd_StopMusic>();
    case 22: return std::make_unique<ScriptCmd_PlaySFX>(a.T(0));
    case 23: return std::make_unique<ScriptCmd_Dialogue>(a.I(0), a.I(1), a.I(2), a.I(3), a.B(4));
    case 25: return std::make_unique<ScriptCmd_SkipDisenable>();
    case 26: return std::make_unique<ScriptCmd_ShipFireSystem>(a.I(0), a.B(1));
    case 27: return std::make_unique<ScriptCmd_ShowPlayView>(a.B(0));
    case 28: return std::make_unique<ScriptCmd_EnableTouch>(a.B(0));
    case 29:
    case 31:
    // Ids 29, 31 and 32 become 1, 3 and 4. The 2 between them belongs to id 30 below, which
    // carries a tile and so passes -1 for the integer.
    case 32: return std::make_unique<ScriptCmd_Control>(record.id - 28, a.I(0), kv::Vec2());
    case 30: return std::make_unique<ScriptCmd_Control>(2, -1, a.Tile(0));
    case 34: return std::make_unique<ScriptCmd_SetMoney>(a.I(0));
    case 35:
      return std::make_unique<ScriptCmd_ArrowText>(a.I(0), a.I(1), a.Tile(2), a.I(4), a.B(5));
    case 36: return std::make_unique<ScriptCmd_DeleteArrowText>(a.I(0));
    case 37: return std::make_unique<ScriptCmd_EndToMainMenu>();
    case 38: return std::make_unique<ScriptCmd_TouchHandEffect>(a.I(0), a.Tile(1), a.B(3));
    case 39: return std::make_unique<ScriptCmd_RemoveTouchHandEffect>(a.I(0));
    case 40: return std::make_unique<ScriptCmd_CameraShake>(a.I(0), a.Tile(1));
    case 41: return std::make_unique<ScriptCmd_ExplodeEffect>(a.I(0), a.I(1), a.Tile(2));
    case 42: return std::make_unique<ScriptCmd_ShipDamage>(a.I(0), a.I(1));
    case 43: return std::make_unique<ScriptCmd_SmokeEffect>(a.I(0), a.I(1), a.Tile(2));
    case 46: return std::make_unique<ScriptCmd_Assistant>(a.I(0), a.I(1), a.B(2));
    case 47: return std::make_unique<ScriptCmd_DeleteAssistant>(a.I(0));
    default:
      // 17, 24 and 33 are the loader's own.
      return nullptr;
  }
}
