// The group leave the cell events ask for. It is only noted here: the map objects call it in the
// middle of a step or of a move's planning, and the company leaves once the frame's update pass
// is over (RunPendingGroupLeave).
#include "model/objects/living_rules.h"
#include "rules/orders/orders_internal.h"

namespace {

i32 pendingLeave = 0;

} // namespace

void GroupLeave(i32 direction) {
    pendingLeave = direction;
}

namespace orders {

i32 TakePendingGroupLeave() {
    const i32 direction = pendingLeave;
    pendingLeave = 0;
    return direction;
}

} // namespace orders
