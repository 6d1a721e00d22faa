// The soldier's movement and posture handlers: one step into a neighbouring cell, a change of
// posture, hiding and looking around. The posters settle where, how and at what cost; these set
// facing and posture, start the animation and install its first state.
#include "engine/util/log.h"
#include "model/scenario/scenario_host.h"
#include "rules/soldier/soldier_actions.h"

#include <cstdio>

namespace {

// A step needs a direction 0..7 and a cell that way; otherwise it is logged and dropped.
bool StepAllowed(Soldier* s, u8 direction, const char* what) {
    if (direction > 7 || !soldieractions::NeighbourOf(s, direction)) {
        char line[96];
        std::snprintf(line, sizeof line, "%s command of object %d refused: direction %u.", what,
                      s->GetId(), direction);
        WriteLogLine("eventlog.txt", line);
        return false;
    }
    return true;
}

void StartStep(Soldier* s, u8 direction, i16 animation, const StepOffset* offsets,
               Soldier::ActionState state) {
    s->facing = direction;
    s->SetAnimation(animation);
    soldieractions::MoveSprite(s, offsets[direction].dx, offsets[direction].dy, false);
    s->actionState = state;
}

// The posture change table: the animation from each posture (index 2 standing, 0 crouching,
// 1 prone), -1 where the soldier is already there.
void ChangePosture(Soldier* s, u8 target, const i16 fromPosture[3]) {
    const u8 p = s->posture;
    if (p > 2 || p == target) {
        return;
    }
    s->posture = target;
    s->SetAnimation(fromPosture[p]);
    s->actionState = &Soldier::StateEndAnim;
}

} // namespace

void Soldier::CommandWalk(const u8* params) {
    if (StepAllowed(this, params[2], "Walk")) {
        halfStepToggle = 0;
        StartStep(this, params[2], 21, StepOffsetsWalk, &Soldier::StateStepMove);
    }
}

void Soldier::CommandRun(const u8* params) {
    if (StepAllowed(this, params[2], "Run")) {
        StartStep(this, params[2], 22, StepOffsetsRun, &Soldier::StateStepRun);
    }
}

void Soldier::CommandCrawl(const u8* params) {
    if (StepAllowed(this, params[2], "Crawl")) {
        halfStepToggle = 0;
        StartStep(this, params[2], 23, StepOffsetsWalk, &Soldier::StateStepMove);
    }
}

void Soldier::CommandDive(const u8* params) {
    if (StepAllowed(this, params[2], "Dive")) {
        StartStep(this, params[2], 20, StepOffsetsWalk, &Soldier::StateStepSlide);
        posture = 1;
    }
}

void Soldier::CommandStand(const u8*) {
    static const i16 from[3] = {15, 17, -1}; // crouching, prone, standing
    ChangePosture(this, 2, from);
}

void Soldier::CommandCrouch(const u8*) {
    static const i16 from[3] = {-1, 16, 18};
    ChangePosture(this, 0, from);
}

void Soldier::CommandProne(const u8*) {
    static const i16 from[3] = {14, -1, 19};
    ChangePosture(this, 1, from);
}

void Soldier::CommandHide(const u8* params) {
    flags |= kHiddenFlag;
    CommandProne(params);
    if (Host().IsLocalPlayersTurn()) {
        Host().EndCurrentTurn();
    }
}

void Soldier::CommandLookAround(const u8*) {
    switch (posture) {
    case 2:
        SetAnimation(24);
        actionState = &Soldier::StateEndAnimRefreshStop;
        break;
    case 0:
        SetAnimation(25);
        actionState = &Soldier::StateEndAnimRefreshStop;
        break;
    case 1:
        SetAnimation(16);
        actionState = &Soldier::StateAnimThen;
        break;
    default:
        break;
    }
}
