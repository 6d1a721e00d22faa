// The company's saved maps ("save\m%02d.tsm", one per campaign map index) and the list of
// soldiers off the map, as the saved games keep them.
#pragma once

#include "engine/util/types.h"

// Writes the saved map of the campaign's current map index: header, scenario name and the
// Scenario's objects, folding in the soldiers held off the map when includeLimbo is set. 0, or
// -1 when there is no map or campaign or the file could not be written whole (the previous file
// then stays).
i32 SaveTransitionMap(bool includeLimbo);
// 0 when the saved map of the campaign's current map index exists, else -1.
i32 TransitionMapExists();
// Deletes every soldier held off the map, with everything he carries, and empties the list.
void ClearLimbo();
