// What the front end's form screens share: the exit button's place and the true-colour surface.
#pragma once

#include "engine/util/types.h"
#include "platform/win32.h"

class GGraphPrimitive;

// The exit button of every front-end screen: frames 5 and 6 of "comp.gpk" over this region.
constexpr RECT kExitButtonRect = {545, 423, 635, 468};

// The surface of a screen in the true-colour mode (16 bits once 24 have failed).
GGraphPrimitive* TrueColourSurface();
