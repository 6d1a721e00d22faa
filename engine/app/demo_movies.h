// The attract-mode runner: plays the two demonstration clips one after the other; Escape ends
// the one playing.
#pragma once

#include "engine/util/types.h"

class Video;

// A screen runner: pops itself when both clips have played (or failed to open).
void PlayDemoMovies();
// WM_CHAR handler of the runner: Escape (27) ends the clip playing. Returns 0.
int DemoKeyHandler(u32 wParam, i32 lParam);

// The runner's stop flag and the clip being played (null between clips).
extern i32 demoStop;
extern Video* demoVideo;
