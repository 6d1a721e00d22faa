/*
 * Builds the quiet table from stubs listed in FrontEnd's member order, and starts frontEnd with it
 * so that no entry is null before start-up.
 */
#include "tactical/front_end.h"

#include "engine/app/screen_stack.h"

namespace {

void LeaveStack() {
    PopScreen();
}

void Nothing() {}

i32 Refused() {
    return -1;
}

i32 NotSaved(bool) {
    return -1;
}

void NoReset(Campaign*) {}

} // namespace

FrontEnd QuietFrontEnd() {
    return FrontEnd{LeaveStack, LeaveStack, LeaveStack, LeaveStack, LeaveStack, Nothing,
                    Refused,    Refused,    Refused,    NotSaved,   NoReset};
}

FrontEnd frontEnd = QuietFrontEnd();
