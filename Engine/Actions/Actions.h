#pragma once
// Every action kind in one include (frame animation, which shows sprite frames, is
// Sprites/Animate.h).

#include "Actions/ColorActions.h"
#include "Actions/CompositeActions.h"
#include "Actions/EaseActions.h"
#include "Actions/Follow.h"
#include "Actions/InstantActions.h"
#include "Actions/MoveActions.h"
#include "Actions/ProgressActions.h"
#include "Actions/TransformActions.h"
#include "Core/Action.h"
