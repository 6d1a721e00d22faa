// One tile type's 32 x 32 picture as "tiles\Zan.til" draws it, for the stills that show tiles.
#pragma once

#include "tools/image_writers.h"

#include <cstdint>

databuild::Canvas8 TilePicture(uint16_t type);
