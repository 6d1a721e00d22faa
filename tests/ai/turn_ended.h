// The tactical screen's turn-ended flag, which the computer opponent's tests read and reset. The
// screen is not linked here: the test program defines the flag itself, and its host sets it.
#pragma once

#include "engine/util/types.h"

extern u8 turnEnded;
