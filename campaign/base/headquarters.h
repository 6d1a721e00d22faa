// The headquarters: the operation list (when no operation is being prepared), the room with the
// map table, the briefing folder and the field telephone, and the briefing's three documents.
// The room's map table opens the headquarters map; its leave button returns to the base.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class GMemo;

constexpr i32 kOperations = 9;
constexpr i32 kBriefingDocuments = 3;

namespace Headquarters {

// The operation under the cursor of the list, and the one highlighted (only one at a time).
extern i8 selection;
extern u8 highlight[kOperations];
extern i32 done;
extern i32 leaveHover;
// -1, a hot spot of the room (0..2) or a half of the briefing (0 left, 1 right).
extern i32 hoveredSpot;
// The briefing's position, the background shown and how many times one was loaded.
extern i32 briefingDocument;
extern i32 briefingPage;
extern i32 shownBackground;
extern i32 backgroundLoads;
extern GMemo* documents[kBriefingDocuments];

// The list's keys: Up and Down wrap, Enter chooses, Esc leaves.
int ListKey(u32 wParam, i32 lParam);
// The briefing's turns: forward past a document's last page to the next document's first,
// never past the last page of the last; back alike. Each loads a background only when it
// changes.
void TurnForward();
void TurnBack();

} // namespace Headquarters

// The runner: the list first when no Mission exists, then the room.
void RunHeadquarters();
// The operation list, run by RunHeadquarters directly.
void RunMissionSelection();
// A new Mission of the operation; the saved maps of the grid deleted.
void ChooseMission(i32 operation);
void RunBriefing();
