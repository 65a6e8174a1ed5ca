/*
 * Reads timed battle orders from text and carries them out on the map layer. ReadOrdersFile bounds
 * the file's size and hands the text to ParseOrders, which takes each line through SplitWords and
 * ParseOrderWords and gives up at the first bad one. Parsing checks form and number ranges only;
 * whether a unit or a route exists comes out when ApplyOrder runs, which notes such a failure on
 * standard error and returns. Units are named by serial, and an attacker or aimed-at serial of 0
 * means none, so written serials start at 1.
 */
#include "KvsimOrders.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Battle/BattleAutopilot.h"
#include "Battle/MapLayerHelper.h"
#include "KvsimOptions.h"
#include "Units/Battleship.h"
#include "Units/Vehicle.h"

namespace kvsim {

namespace {

// The words of a line up to its comment; false with a reason for a character no order uses.
bool SplitWords(const std::string& line, std::vector<std::string>* words, std::string* error) {
  // ParseOrders reuses one vector for all lines, so the previous line's words must go first.
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    // '#' before a digit starts a unit name such as #12; before anything else, or at the line's
    // end, it starts a comment. This is tested only where a word begins, so the '#' in "wave#x"
    // stays part of the word. Comment text is not checked and may hold any bytes.
    if (c == '#' && (i + 1 >= line.size() || line[i + 1] < '0' || line[i + 1] > '9')) return true;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      // Unsigned, so bytes from 0x80 up are reported as 128 to 255 even where char is signed.
      const unsigned char u = static_cast<unsigned char>(line[i]);
      if (u < 0x21 || u > 0x7e) {
        *error = "unexpected character (code " + std::to_string(u) + ")";
        return false;
      }
      ++i;
    }
    words->push_back(line.substr(start, i - start));
  }
  return true;
}

// "120" gives the span {120, 120, 1} and "60..300/60" gives {60, 300, 60}; a range without "/S" is
// refused. *span is written only on success.
bool ParseFrameSpan(const std::string& word, FrameSpan* span, std::string* error) {
  int64_t a = 0, b = 0, s = 0;
  const size_t dots = word.find("..");
  if (dots == std::string::npos) {
    if (!ParseInteger(word, 1, kMaxFrames, &a)) {
      *error = "the frame wants a whole number from 1 to " + std::to_string(kMaxFrames) +
               " or A..B/S, not '" + word + "'";
      return false;
    }
    *span = FrameSpan{a, a, 1};
    return true;
  }
  // Searching from dots + 2 puts the slash after the dots, so the length of the middle part cannot
  // wrap below zero. In "60..300/60" dots is 2 and slash is 7, which leaves 3 characters for B.
  const size_t slash = word.find('/', dots + 2);
  if (slash == std::string::npos || !ParseInteger(word.substr(0, dots), 1, kMaxFrames, &a) ||
      !ParseInteger(word.substr(dots + 2, slash - dots - 2), 1, kMaxFrames, &b) ||
      !ParseInteger(word.substr(slash + 1), 1, kMaxFrames, &s)) {
    *error = "the frame range wants A..B/S, whole numbers from 1 to " + std::to_string(kMaxFrames) +
             ", not '" + word + "'";
    return false;
  }
  if (a > b) {
    *error = "the frame range " + word + " ends before it starts";
    return false;
  }
  *span = FrameSpan{a, b, s};
  return true;
}

// "#0" and a bare "#" fail. *unit is untouched on failure, so the damage order can try a word as a
// unit and then report it in its own terms.
bool ParseUnit(const std::string& word, uint32_t* unit) {
  int64_t n = 0;
  if (word.size() < 2 || word[0] != '#' || !ParseInteger(word.substr(1), 1, UINT32_MAX, &n))
    return false;
  *unit = uint32_t(n);
  return true;
}

// Reads w[at] and w[at + 1] unchecked, so the caller must have verified the word count. The tile
// is held to kMaxOrderTile, not to the size of the map, which is not known here.
bool ParseTile(const std::vector<std::string>& w, size_t at, Order* order, std::string* error) {
  int64_t column = 0, row = 0;
  if (!ParseInteger(w[at], 0, kMaxOrderTile, &column) ||
      !ParseInteger(w[at + 1], 0, kMaxOrderTile, &row)) {
    *error = "the tile wants COL ROW, whole numbers from 0 to " + std::to_string(kMaxOrderTile) +
             ", not '" + w[at] + " " + w[at + 1] + "'";
    return false;
  }
  order->column = int(column);
  order->row = int(row);
  return true;
}

// w must hold at least one word; ParseOrders skips lines without any. Each branch checks its word
// count before reading arguments, which keeps the indexes inside w. After a failure *order may be
// partly filled and must be dropped.
bool ParseOrderWords(const std::vector<std::string>& w, Order* order, std::string* error) {
  if (!ParseFrameSpan(w[0], &order->frames, error)) return false;
  if (w.size() < 2) {
    *error = "an order is missing after the frame";
    return false;
  }
  const std::string& name = w[1];
  // The frame and the name are not counted: "60 move #3 10 12" has three arguments.
  const size_t args = w.size() - 2;
  // Returns false so that a branch can report and leave in one statement.
  auto wrongCount = [&](const char* usage) {
    *error = "'" + name + "' wants: " + usage;
    return false;
  };
  if (name == "wave" || name == "crate" || name == "pause" || name == "resume") {
    if (args != 0) return wrongCount(name.c_str());
    order->kind = name == "wave"    ? OrderKind::Wave
                  : name == "crate" ? OrderKind::Crate
                  : name == "pause" ? OrderKind::Pause
                                    : OrderKind::Resume;
    return true;
  }
  if (name == "buy") {
    if (args != 3) return wrongCount("buy SHIP COL ROW");
    int64_t ship = 0;
    if (!ParseInteger(w[2], 0, INT32_MAX, &ship)) {
      *error = "the ship wants a whole number from 0, not '" + w[2] + "'";
      return false;
    }
    order->kind = OrderKind::Buy;
    order->shipId = int(ship);
    return ParseTile(w, 3, order, error);
  }
  if (name == "move") {
    if (args != 3) return wrongCount("move #N COL ROW");
    if (!ParseUnit(w[2], &order->unit)) {
      *error = "the unit wants #N, N its serial from 1, not '" + w[2] + "'";
      return false;
    }
    order->kind = OrderKind::Move;
    return ParseTile(w, 3, order, error);
  }
  if (name == "damage") {
    // Three arguments cannot be right, since "by" and its unit come as a pair.
    if (args != 2 && args != 4) return wrongCount("damage #N|base|enemies AMOUNT [by #M]");
    order->kind = OrderKind::Damage;
    if (w[2] == "base") {
      order->target = DamageTarget::Base;
    } else if (w[2] == "enemies") {
      order->target = DamageTarget::Enemies;
    } else if (ParseUnit(w[2], &order->unit)) {
      order->target = DamageTarget::Unit;
    } else {
      *error = "the target wants #N, base or enemies, not '" + w[2] + "'";
      return false;
    }
    int64_t amount = 0;
    if (!ParseInteger(w[3], 1, kMaxDamage, &amount)) {
      *error = "the amount wants a whole number from 1 to " + std::to_string(kMaxDamage) +
               ", not '" + w[3] + "'";
      return false;
    }
    order->amount = int(amount);
    if (args == 4) {
      if (w[4] != "by") return wrongCount("damage #N|base|enemies AMOUNT [by #M]");
      if (!ParseUnit(w[5], &order->attacker)) {
        *error = "the attacker wants #M, M its serial from 1, not '" + w[5] + "'";
        return false;
      }
    }
    return true;
  }
  if (name == "launch") {
    // The count alone tells the forms apart: "launch #2 0 10 12" has four arguments and aims at a
    // tile, "launch #2 0 #5" has three and aims at a unit. Only the second sets aimedAt, by which
    // ApplyOrder chooses.
    if (args != 3 && args != 4) return wrongCount("launch #N INDEX COL ROW or launch #N INDEX #M");
    if (!ParseUnit(w[2], &order->unit)) {
      *error = "the unit wants #N, N its serial from 1, not '" + w[2] + "'";
      return false;
    }
    int64_t index = 0;
    if (!ParseInteger(w[3], -1, INT32_MAX, &index)) {
      *error = "the launcher wants a whole number from -1, not '" + w[3] + "'";
      return false;
    }
    order->kind = OrderKind::Launch;
    order->launcher = int(index);
    if (args == 4) return ParseTile(w, 4, order, error);
    if (!ParseUnit(w[4], &order->aimedAt)) {
      *error = "the target wants #M, M its serial from 1, not '" + w[4] + "'";
      return false;
    }
    return true;
  }
  *error = "unknown order '" + name + "'";
  return false;
}

// A base that is dead but still listed is passed over; nullptr means no living one is left.
Vehicle* PlayerBase(const MapLayerHelper& layer) {
  for (Vehicle* unit : layer.GetMyForce())
    if (unit->IsBase() && !unit->IsDead()) return unit;
  return nullptr;
}

// Gives the frame as well as the line, since one line may name a whole span of frames.
void Note(int64_t frame, const Order& order, const std::string& what) {
  std::fprintf(stderr, "kvsim: frame %lld (orders line %d): %s\n", static_cast<long long>(frame),
               order.line, what.c_str());
}

}  // namespace

// Orders stay in file order and are not sorted by frame. fileName serves only the error text.
OrdersResult ParseOrders(const std::string& text, const std::string& fileName) {
  OrdersResult result;
  std::vector<std::string> words;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline ends at the text's size; start then moves past it and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Drops the orders read so far, so a failed result carries a reason and no half-read list.
    auto fail = [&](const std::string& reason) {
      result.orders.clear();
      result.error = fileName + ":" + std::to_string(lineNumber) + ": " + reason;
      return result;
    };
    // Without this, SplitWords would refuse the '\r' of a CRLF line end as an unexpected
    // character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxOrderLineBytes)
      return fail("the line is longer than " + std::to_string(kMaxOrderLineBytes) + " bytes");
    std::string error;
    if (!SplitWords(line, &words, &error)) return fail(error);
    if (words.empty()) continue;
    // Blank and comment lines were skipped above and do not count toward the limit.
    if (result.orders.size() >= kMaxOrders)
      return fail("more than " + std::to_string(kMaxOrders) + " orders");
    Order order;
    order.line = lineNumber;
    if (!ParseOrderWords(words, &order, &error)) return fail(error);
    result.orders.push_back(order);
  }
  result.ok = true;
  return result;
}

OrdersResult ReadOrdersFile(const std::string& path) {
  OrdersResult result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = path + ": cannot be read";
    return result;
  }
  // One byte more than allowed is requested, so an oversized file shows by its length without
  // being read whole.
  std::string text(kMaxOrdersFileBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer sets eof and fail, which is the normal case here, so only bad()
  // is tested.
  if (in.bad()) {
    result.error = path + ": cannot be read";
    return result;
  }
  // Cuts off the zero fill behind the bytes read, which would otherwise be parsed as text.
  text.resize(size_t(in.gcount()));
  if (text.size() > kMaxOrdersFileBytes) {
    result.error = path + ": larger than " + std::to_string(kMaxOrdersFileBytes) + " bytes";
    return result;
  }
  return ParseOrders(text, path);
}

// Acts at once; frame is used only in the notes, so the caller must pick the right moment.
void ApplyOrder(const Order& order, MapLayerHelper& layer, int64_t frame) {
  switch (order.kind) {
    case OrderKind::Buy: {
      // BuyShip gets a map position made from the tile, whereas the Move order hands MoveTo the
      // tile itself.
      const kv::Vec2 point =
          layer.TilePositionFromCood(kv::Vec2(float(order.column), float(order.row)));
      const PurchaseOutcome outcome = layer.BuyShip(order.shipId, point);
      if (outcome != PurchaseOutcome::kBought)
        Note(frame, order, std::string("buy refused: ") + PurchaseOutcomeName(outcome));
      return;
    }
    case OrderKind::Move: {
      Vehicle* unit = layer.GetUnitBySerial(order.unit);
      // Note returns nothing, so returning its call reports and leaves in one step.
      if (!unit) return Note(frame, order, "no unit #" + std::to_string(order.unit));
      if (!unit->MoveTo(kv::Vec2(float(order.column), float(order.row)), false))
        Note(frame, order, "no route for #" + std::to_string(order.unit));
      return;
    }
    case OrderKind::Wave: layer.WaveWaitBtnCallback(nullptr); return;
    case OrderKind::Crate: TouchLandedCrates(layer); return;
    case OrderKind::Damage: {
      Vehicle* attacker = order.attacker ? layer.GetUnitBySerial(order.attacker) : nullptr;
      // A missing attacker does not stop the blow; it lands with a null attacker.
      if (order.attacker && !attacker)
        Note(frame, order, "no attacker #" + std::to_string(order.attacker) + ": dealt by no one");
      if (order.target == DamageTarget::Enemies) {
        // A copy: a blow may change the list.
        const UnitList enemies = layer.GetEnemyForce();
        // IsDead is asked as each enemy's turn comes, so one killed by an earlier blow of this
        // same order is not hit again.
        for (Vehicle* enemy : enemies)
          if (!enemy->IsDead()) enemy->Damage(order.amount, attacker, true);
        return;
      }
      Vehicle* target = order.target == DamageTarget::Base ? PlayerBase(layer)
                                                           : layer.GetUnitBySerial(order.unit);
      if (!target) return Note(frame, order, "no target");
      target->Damage(order.amount, attacker, true);
      return;
    }
    case OrderKind::Pause: layer.MapPause(); return;
    case OrderKind::Resume: layer.MapResume(); return;
    case OrderKind::Launch: {
      // The cast gives nullptr for an unknown serial and for a unit that is not a Battleship, so
      // one test covers both.
      auto* ship = dynamic_cast<Battleship*>(layer.GetUnitBySerial(order.unit));
      if (!ship) return Note(frame, order, "no ship #" + std::to_string(order.unit));
      Vehicle* target = order.aimedAt ? layer.GetUnitBySerial(order.aimedAt) : nullptr;
      // A missing target cancels the launch, unlike a missing attacker above: going on would aim
      // at column and row, which this form of the order does not set.
      if (order.aimedAt && !target)
        return Note(frame, order, "no target #" + std::to_string(order.aimedAt));
      // A unit is aimed at where it stands now, not where it stood when the orders were read.
      const kv::Vec2 point =
          target ? target->getPosition()
                 : layer.TilePositionFromCood(kv::Vec2(float(order.column), float(order.row)));
      ReportedLaunch(layer, *ship, order.launcher, point, target);
      return;
    }
  }
}

}  // namespace kvsim
