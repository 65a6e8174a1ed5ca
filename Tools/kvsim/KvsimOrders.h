#pragma once
// kvsim's orders file: one order a line, "FRAME ORDER ARGS", acting just before that battle frame
// is stepped, as an input queued for it would (frame 1 is the first frame after the battle layer
// entered). Orders of one frame act in file order.
//
//   FRAME   N, or A..B/S: every S frames from A up to B (1 <= A <= B, S >= 1)
//   buy SHIP COL ROW                    the purchase of ship SHIP aimed at tile (COL, ROW)
//   move #N COL ROW                     unit #N (its battle serial) routes to the tile
//   wave                                the wave button
//   crate                               touch every landed crate
//   damage #N|base|enemies AMOUNT [by #M]
//                                       AMOUNT damage (showing the hit) to unit #N, to the
//                                       player's base or to every living enemy, dealt by unit #M
//                                       or by no one
//   pause, resume                       the map's pause and resume
//   launch #N INDEX COL ROW             unit #N aims its launcher INDEX at the tile
//   launch #N INDEX #M                  ... at unit #M (a homing launcher's target)
//
// A '#' that starts a word and is not followed by a digit begins a comment to the end of the
// line. Words are separated by spaces or tabs; "\r\n" line ends are accepted. Anything else is
// refused with "FILE:LINE: reason".

#include <cstdint>
#include <string>
#include <vector>

class MapLayerHelper;

namespace kvsim {

inline constexpr size_t kMaxOrdersFileBytes = 4 * 1024 * 1024;
inline constexpr size_t kMaxOrderLineBytes = 4096;
inline constexpr size_t kMaxOrders = 100'000;
inline constexpr int kMaxOrderTile = 65535;
inline constexpr int kMaxDamage = 1'000'000'000;

enum class OrderKind { Buy, Move, Wave, Crate, Damage, Pause, Resume, Launch };
enum class DamageTarget { Unit, Base, Enemies };

struct FrameSpan {
  int64_t first = 1;
  int64_t last = 1;
  int64_t step = 1;
  bool Includes(int64_t frame) const {
    return frame >= first && frame <= last && (frame - first) % step == 0;
  }
};

struct Order {
  FrameSpan frames;
  OrderKind kind = OrderKind::Wave;
  int shipId = 0;     // buy
  int column = 0;     // buy, move
  int row = 0;        // buy, move
  uint32_t unit = 0;  // move; damage with target Unit
  DamageTarget target = DamageTarget::Unit;
  int amount = 0;         // damage
  uint32_t attacker = 0;  // damage: 0 = no one
  int launcher = 0;       // launch: the launcher index
  uint32_t aimedAt = 0;   // launch: the target unit, 0 = the tile
  int line = 0;           // in the file, from 1
};

struct OrdersResult {
  bool ok = false;
  std::vector<Order> orders;
  std::string error;  // "FILE:LINE: reason" when !ok
};

// `fileName` only names the file in errors.
OrdersResult ParseOrders(const std::string& text, const std::string& fileName);
// Reads and parses the file; an unreadable or oversized file is an error too ("FILE: reason").
OrdersResult ReadOrdersFile(const std::string& path);

// Carries the order out on the live battle. What it could not do (no such unit, a refused
// purchase) is a line on standard error; the battle goes on.
void ApplyOrder(const Order& order, MapLayerHelper& layer, int64_t frame);

}  // namespace kvsim
