#pragma once
// The design resolution the launch chooses from the device class and the screen's shape.
//
//   iPad                      1024 x 768
//   iPhone, width 1136        none (the 1136 x 640 frame is used as is)
//   iPhone, otherwise         960 x 640
//   anything else, w/h >= 1.58          1136 x 640
//   anything else, 1.48 <= w/h < 1.58   960 x 640
//   anything else, w/h < 1.48           1024 x 768
//
// The ratios are compared in integers (w x 50 >= h x 79, w x 25 >= h x 37) on the visible size
// rounded to whole pixels, so a screen of exactly 1.58 or 1.48 lands on the documented side.

#include <optional>

#include "Base/Geometry.h"
#include "Platform/Application.h"

// nullopt = keep the frame as it is. A non-positive or non-finite size is treated as the
// smallest ratio (1024 x 768).
std::optional<kv::Size> ChooseDesignResolution(kv::TargetPlatform platform, const kv::Size& visibleSize);
