// Stand-ins for the soldier actions, the combat rules and the shelling, until they are built:
// no start or continue handler, the command menu offers only what it starts with, nobody bleeds
// or is slowed by his load, no shell falls, no grenade reaches and nothing penetrates.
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

namespace Combat {
// Stand-in: no target is in reach.
i16 GrenadeRange(Cell*, LivingObject*) {
    return 0;
}
// Stand-in: nothing gets through.
bool PenetrationTest(i16, u8) {
    return false;
}
} // namespace Combat
