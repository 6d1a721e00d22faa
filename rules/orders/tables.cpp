#include "rules/orders/orders.h"

namespace {

// By command type 0..23; null where the command menu acts itself.
const CommandHandler kStartHandlers[kMenuCommandCount] = {
    ExecuteWalk,       // 0 Walk
    ExecuteRun,        // 1 Run
    ExecuteCrawl,      // 2 Crawl
    ExecuteDive,       // 3 Dive
    nullptr,           // 4 Hide
    ExecuteHandToHand, // 5 HandToHand
    nullptr,           // 6 Stand
    nullptr,           // 7 Crouch
    nullptr,           // 8 Prone
    nullptr,           // 9 LookAround
    ExecuteReadOrders, // 10 ReadOrders
    ExecuteExchange,   // 11 Exchange
    ExecuteAimedShot,  // 12 AimedShot
    ExecuteSnapShot,   // 13 SnapShot
    ExecuteGrenade,    // 14 ThrowGrenade
    ExecuteRally,      // 15 Rally
    ExecuteFirstAid,   // 16 FirstAid
    nullptr,           // 17 Rest
    nullptr,           // 18 ReadyWeapon
    nullptr,           // 19 LoadWeapon
    nullptr,           // 20 UnjamWeapon
    nullptr,           // 21 CutFree
    nullptr,           // 22 ExitMap
    ExecuteGroupMove,  // 23 GroupMove
};

// By the type of a carried-over Command; only these types are ever carried over.
const CommandHandler kContinueHandlers[kMenuCommandCount] = {
    WalkMore,  // 0 Walk
    RunMore,   // 1 Run
    CrawlMore, // 2 Crawl
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    ContinueMultiTurnAction, // 16 FirstAid
    nullptr,
    nullptr,
    ContinueMultiTurnAction, // 19 LoadWeapon
    ContinueMultiTurnAction, // 20 UnjamWeapon
    ContinueMultiTurnAction, // 21 CutFree
    nullptr,
    nullptr,
};

} // namespace

void InstallOrderRules() {
    for (i32 i = 0; i < kMenuCommandCount; ++i) {
        CommandStartTable[i] = kStartHandlers[i];
        CommandContinueTable[i] = kContinueHandlers[i];
    }
    orderEntries.updateCommandAvailability = UpdateCommandAvailability;
    orderEntries.runPendingGroupLeave = RunPendingGroupLeave;
    transitionBleedingRule = BleedBetweenMaps;
}
