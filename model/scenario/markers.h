// The mission markers, special-event markers and letters are map objects.
#pragma once

#include "model/objects/markers.h"
