// The soldier information screen: one roster place's soldier file (name, portrait, ratings and
// what follows from them, skills, languages, his story), where he is chosen for the stick or
// released. It works with the barracks module's state.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

#include <string>

class Attributes;
class Control;
class GLabel;
class GMemo;
class GSpriteComponents;
class RectRegion;
class SoldierRecord;

extern GSpriteComponents* soldierInfoPortrait;
extern SoldierRecord soldierInfoRecord;
extern Attributes soldierInfoAttributes;
extern GMemo* soldierInfoCaptions;
extern String soldierInfoRank;
extern GLabel* soldierInfoStory;
// The exit and choose buttons.
extern RectRegion* soldierInfoButtons;

namespace SoldierInfo {
void Build();
void Cleanup();
// Chooses the place's soldier for the stick or releases him, his kit back to the stock.
int ToggleChosen(Control* control, u32, i32, u32);
int OnKey(u32 key);
// The barcomp entry of the choose button by the place's status.
i32 ChooseSprite(i32 status);
// The value rows in screen order (x, y, text) of a record and its attributes.
struct Row {
    i32 x;
    i32 y;
    std::string text;
};
i32 Rows(const SoldierRecord& record, const Attributes& attributes, Row* out);
} // namespace SoldierInfo

void RunSoldierInfo();
