// The two-player soldier selection: the twenty-four soldiers of the local player's side, six to
// a page, each picked or unpicked by a click that travels as a set-up record to both machines.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/objects/soldier_record.h"

namespace NetSoldierSelect {

constexpr i32 kBoxes = 6;
constexpr i32 kPages = 4;

// One box of the page: the soldier's file and his weapon's name; loaded is false when the file
// could not be read, and the box shows nothing of him.
struct Shown {
    SoldierRecord record;
    String weapon;
    bool loaded = false;
    bool portrait = false;
};

// 0..3, kept between visits.
extern i16 page;
// -1 none, 0..5 a box, 6 previous, 7 next, 8 done.
extern i16 hovered;
extern i16 done;
extern Shown shown[kBoxes];

// The soldier file number (1..48) and the portrait frame of "netportr.gpk" of soldier n (0..23)
// of a side.
i32 SoldierFileNumber(i16 side, i32 soldier);
i32 PortraitFrame(i16 side, i32 soldier);
// The five derived values of rows 0..4.
void DerivedValues(const SoldierRecord& record, i32 out[5]);

// The page's six soldier files and portraits for the local player's side.
void LoadPage();
// Picks or unpicks the soldier of box k through the setup room.
void SendPick(i32 box);
void SendPick0();
void SendPick1();
void SendPick2();
void SendPick3();
void SendPick4();
void SendPick5();
// Leaves the screen as its done button does, when it runs; the start of a game uses it.
void EndIfRunning();
// Whether the screen's loop is running.
bool Running();

} // namespace NetSoldierSelect

void RunNetSoldierSelect();
