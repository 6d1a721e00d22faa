// The group leave the cell events ask for. It is only noted here: the map objects call it in the
// middle of a step or of a move's planning, and the company leaves once the frame's update pass
// is over (RunPendingGroupLeave).
#include "rules/turn/turn_rules.h"

namespace {

i32 pendingLeave = 0;

} // namespace

void GroupLeave(i32 direction) {
    pendingLeave = direction;
}

i32 TakePendingGroupLeave() {
    const i32 direction = pendingLeave;
    pendingLeave = 0;
    return direction;
}
