// The encyclopedia: one page per equipment kind (22) or weapon (35), paged with five buttons.
// Run as a screen of its own from the main menu, or modally from the info bar and the exchange.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class GForm;
class GMemo;
class GSpriteComponents;
class RectRegion;

constexpr i32 kEncyclopediaWeapons = 35;
constexpr i32 kEncyclopediaEquipment = 22;

class EncyclopediaZan {
public:
    EncyclopediaZan(u8 pageMode, i32 index);
    ~EncyclopediaZan();
    EncyclopediaZan(const EncyclopediaZan&) = delete;
    EncyclopediaZan& operator=(const EncyclopediaZan&) = delete;

    void Run();
    void Build();
    void Free();
    void DrawPage();
    void DrawTexts();
    void DrawWeaponPage();
    void DrawEquipmentPage();
    void LoadWeaponStats();
    void LoadEquipmentText();

    GForm* form = nullptr;
    GMemo* categoryMemo[2] = {};
    GMemo* weaponMemo = nullptr;
    GMemo* equipmentMemo = nullptr;
    GSpriteComponents* buttons = nullptr;
    GSpriteComponents* equipmentPictures = nullptr;
    GSpriteComponents* weaponPictures = nullptr;
    RectRegion* hotSpots[5] = {};
    String buttonLabels[5];
    String equipmentNames[kEncyclopediaEquipment];
    String weaponNames[kEncyclopediaWeapons];
    // Entries 0 to 8 of "text\misc.trc": the row labels of the weapon pages' table.
    String weaponRowLabels[9];
    u8 hovered = 0;
    u8 done = 0;
    u8 mode = 2;
    i32 weaponIndex = 0;
    i32 equipmentIndex = 0;
};

// The encyclopedia in mode 1 (equipment) or 2 (weapons) at an entry, clamped to the mode's pages.
void ShowEncyclopedia(u8 mode, int index);
// The main menu's runner: the weapon pages from entry 0; leaving pops it.
void ShowEncyclopediaWeapons();
// The book while it runs (null otherwise).
extern EncyclopediaZan* encyclopedia;
