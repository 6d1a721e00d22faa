// Print Screen, the same on every screen: its key-up writes the surface shown to the next free
// "scr<n>.bmp" and moves the counter on.
#pragma once

#include "engine/util/types.h"

class GGraphPrimitive;

// Writes the surface as the next screenshot; nothing without a surface.
void TakeScreenshot(GGraphPrimitive* surface);
// For a key-up handler: true (and the screenshot taken) when the key is Print Screen.
bool ScreenshotKey(u32 key, GGraphPrimitive* surface);
