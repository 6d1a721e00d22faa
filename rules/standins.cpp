// Stand-ins for the soldier actions and the shelling, until they are built:
// no start or continue handler, the command menu offers only what it starts with, nobody bleeds
// or is slowed by his load, and no shell falls.
#include "tactical/turn_rules.h"

CommandHandler CommandStartTable[kMenuCommandCount] = {};
CommandHandler CommandContinueTable[kMenuCommandCount] = {};

// Stand-in: leaves the table as it is (Walk, Run and Crawl on from the start).
void UpdateCommandAvailability() {}

// Stand-in: no bleeding.
void ApplyBleeding(LivingObject*) {}

// Stand-in: no load penalty.
void ApplyLoadPenalty(LivingObject*) {}

// Stand-in: no bombardment runs.
void BombardOnce() {}
