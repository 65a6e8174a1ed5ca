#pragma once
// Setting up the game's generator for a test whose behaviour hangs on one draw: the generator is
// put in the state from which its draw number `ahead` (0 = the next one) is `u`, so a test can say
// "at u = 0.5 the explosion turns to 311 degrees" instead of searching for a seed. The draws
// before it follow from that state and are whatever they are.

namespace kv::test {

// u in [0, 1); it is taken to the generator's 48-bit grid (u × 2^48, rounded down), so values
// with few binary digits (0.5, 0.25) come out exactly.
void setUpcomingDraw(int ahead, double u);

}  // namespace kv::test
