#pragma once
// The name of every notification the game posts or observes through kv::NotificationCenter.
// Post and observe these names, never their text, so a misspelt name cannot compile.

#include "Core/NotificationCenter.h"  // kv::kEventComeToForeground

// Posted by GameData::AddCoin with notify and the money script command; the battle's coin display.
inline constexpr const char* kNotificationUpdateCoin = "UpdateCoin";
// Posted right after "UpdateCoin", and by the battle when its ship count changes; the build bar.
inline constexpr const char* kNotificationUpdateBuyUnit = "UpdateBuyUnit";
// Posted by GameData::AddExp with notify; the battle's experience display.
inline constexpr const char* kNotificationUpdateExp = "UpdateExp";
// Posted right after "UpdateExp"; the experience boards of the maps, free mode and the shops.
inline constexpr const char* kNotificationUpdateWExp = "UpdateWExp";
// Posted by GameData::AddStar and UpdateStar, and at the end of every save load; star displays.
inline constexpr const char* kNotificationUpdateWStar = "UpdateWStar";
// Posted by a unit when it is destroyed, with itself as the object; the battle director.
inline constexpr const char* kNotificationUnitDead = "UnitDead";
// Posted when the GL context was re-created (the renderer's recovery, the phone's native init);
// whatever drew GPU resources of its own rebuilds them.
inline constexpr const char* kNotificationComeToForeground = kv::kEventComeToForeground;
