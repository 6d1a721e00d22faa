// Helpers the Scenario's own files share.
#pragma once

#include "engine/util/types.h"

class GPK;
class Gef;
class SpriteObject;

// One formatted line to a log topic.
void ScenarioLog(const char* file, const char* format, ...);

// Group 0 of a map sprite shows image (frame 0) on the map surface, clipped to the map view, in
// one group; animated sprites also get a delay of 3, restarted.
void SetSpriteLook(SpriteObject* object, Gef* image, bool animated);
// The same with a pack and frame set for group 0 (soldiers, cows).
void SetSpritePackLook(SpriteObject* object, GPK* pack, Gef* frames, bool animated);
