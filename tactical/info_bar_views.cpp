// The info bar's sub-views: the weapons and equipment lists, the soldier sheet and the squad.
#include "engine/app/options.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "engine/util/log.h"
#include "model/objects/items.h"
#include "model/objects/living_object.h"
#include "model/objects/soldier.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "tactical/info_bar.h"
#include "tactical/info_bar_common.h"

namespace {

// The spots are in screen coordinates, like the text positions of the draw functions. Pictures
// painted into barSurface count their rows from the bar's own top instead, so a spot and its
// picture differ by kInfoBarTop.
constexpr RECT kBackSpot = {574, 457, 634, 471};
constexpr RECT kBookSpot = {510, 452, 565, 478};
constexpr RECT kWoundSpot = {120, 367, 189, 448};

// The sprite set is borrowed: KeptSpriteSet keeps it open until CloseInfoBarPacks, so a view must
// not delete it. A pack that cannot be read gives an empty set, which is why sprite 0 is tested
// here and again before drawing.
void PlaceBackground(CombatInfoBar* bar, const char* pack) {
    bar->sprites = KeptSpriteSet(pack);
    bar->sprites->SetSurface(bar->barSurface);
    if (Sprite* sprite = bar->sprites->GetSprite(0)) {
        sprite->SetX(0);
        sprite->SetY(0);
    }
}

// Takes and releases the lock itself, so it must not be called with barSurface already locked. The
// soldier and squad setups draw sprite 0 themselves because they paint more pictures under the
// same lock.
void DrawBackground(CombatInfoBar* bar) {
    bar->barSurface->Lock();
    if (Sprite* sprite = bar->sprites->GetSprite(0)) {
        sprite->Draw();
    }
    bar->barSurface->Unlock();
}

void CreateItemList(CombatInfoBar* bar, const RECT& box, const i32 up[4], const i32 down[4]) {
    bar->itemList = MakeListBox(bar->surface, BarFont(kFontTimes, 1, 0), box.left, box.top,
                                box.right, box.bottom, up, down);
    bar->AddControl(bar->itemList);
}

// The ids and the list lines are filled in pairs, one id for one line, so they have to be emptied
// together or a selected line would lead to the wrong item.
void ClearEntries(CombatInfoBar* bar) {
    bar->entryIds.Flush();
    if (bar->itemList) {
        bar->itemList->Clear();
    }
}

// The list keeps object ids, not pointers, and the object is looked up afresh at each draw. The id
// 0xFFFF stands for no selection and gives null, as does a missing scenario.
Object* SelectedObject(CombatInfoBar* bar) {
    const u16 id = bar->SelectedEntry();
    return id != 0xFFFF && currentScenario ? currentScenario->GetObject(id) : nullptr;
}

void Label(GGraphPrimitive* target, i32 x, i32 y, const char* text) {
    target->DrawText(BarFont(kFontTimes, 1, 0), x, y, text, 0);
}

// The label is an index into infoBarLabels. Caption and value share the row y, and valueX sets the
// column, so values line up whatever the caption's width.
void LabelValue(GGraphPrimitive* target, i32 x, i32 y, i32 label, const std::string& value,
                i32 valueX) {
    Label(target, x, y, infoBarLabels[label].Text());
    Label(target, valueX, y, value.c_str());
}

} // namespace

// ---- weapons

void InfoBarFrameWeapons(CombatInfoBar* bar) {
    PlaceBackground(bar, "wepbar.gpk");
    // The frame function installs the view and its controls. The refresh callback then repaints
    // barSurface and refills the list from the shown unit, while the text callback writes the
    // selected entry's details on bar->surface.
    bar->refreshView = InfoBarSetupWeapons;
    bar->drawView = InfoBarBlit;
    bar->drawViewText = InfoBarDrawWeapons;
    static const i32 up[4] = {215, 357, 227, 374};
    static const i32 down[4] = {215, 414, 227, 431};
    CreateItemList(bar, RECT{31, 359, 201, 429}, up, down);
    // Spot 0 is the way back to the main view in all four frames here; the spots from 1 on differ
    // from view to view.
    bar->PlaceSpot(0, kBackSpot, WM_LBUTTONUP, InfoBarBackToMain);
    bar->PlaceSpot(1, kBookSpot, WM_LBUTTONUP, InfoBarOpenEncyclopedia);
}

// Rebuilds the weapon list from what the shown soldier carries. Any other unit, or none, returns
// before anything is touched, so the picture and the list stay as they were.
void InfoBarSetupWeapons(CombatInfoBar* bar) {
    LivingObject* shown = bar->shown;
    if (!shown || !shown->IsSoldier()) {
        return;
    }
    DrawBackground(bar);
    // 0xFFFF means no weapon in hand, and it stays so unless the walk below lists the very object
    // that weaponInHand points to.
    bar->weaponInHandId = 0xFFFF;
    ClearEntries(bar);
    String names[kWeaponTypes];
    LoadKeptTextEntries("text\\weapons.trc", names, kWeaponTypes, 0);
    i32 listed = 0;
    i32 inHandIndex = -1;
    for (Object* item : shown->contents) {
        if (!item || !item->IsWeapon()) {
            continue;
        }
        const i32 type = static_cast<Weapon*>(item)->type;
        if (type == 34 && bar->readyWeaponArmed) {
            continue;
        }
        bar->entryIds.Add(new int(item->GetId()));
        // A type outside the name table still gets a line, with an empty text, so that ids and
        // lines stay paired.
        bar->itemList->AddLine(type >= 0 && type < kWeaponTypes ? names[type] : String());
        if (item == shown->weaponInHand) {
            bar->weaponInHandId = item->GetId();
            inHandIndex = listed;
        }
        ++listed;
    }
    // Lines go in at the front: the last weapon walked is line 0.
    bar->itemList->Select(inHandIndex >= 0 ? listed - 1 - inHandIndex : 0);
}

// Draws the list and the figures of its selected weapon. An empty list draws nothing at all, and a
// weapon that is neither a projectile nor an explosive one shows just its line in the list.
void InfoBarDrawWeapons(CombatInfoBar* bar) {
    GGraphPrimitive* target = bar->surface;
    if (!target || !bar->itemList || bar->itemList->count <= 0) {
        return;
    }
    bar->itemList->Draw();
    target->SetColorRgb(220, 220, 220);
    Object* item = SelectedObject(bar);
    if (!item || !bar->shown) {
        return;
    }
    if (item->IsProjectileWeapon()) {
        ProjectileWeapon* weapon = static_cast<ProjectileWeapon*>(item);
        GFont* big = BarFont(kFontTimes, 2, 1);
        target->DrawText(big, 60, 454, Decimal(weapon->RoundsLoaded()).c_str(), 2);
        // The left figure is the rounds in the weapon itself; this one counts the clips for its
        // type that the shown unit carries.
        target->DrawText(big, 126, 454,
                         Decimal(bar->shown->CountClips(static_cast<u8>(weapon->type))).c_str(), 2);
        const u8 nation = weapon->GetNation();
        Label(target, 240, 365, infoBarLabels[9].Text());
        // Nations 0 to 2 pick labels 10 to 12. A higher value leaves the caption without a name
        // instead of reading an unrelated label.
        if (nation <= 2) {
            Label(target, 300, 365, infoBarLabels[10 + nation].Text());
        }
        LabelValue(target, 240, 380, 5, Decimal(weapon->GetAccuracyProfile()), 300);
        // The class counts from 0 but is shown from 1, so class 0 reads as 1.
        LabelValue(target, 240, 395, 1, Decimal(weapon->GetDamageClass() + 1), 300);
        LabelValue(target, 240, 410, 0, Decimal(weapon->GetPenetration()), 300);
        LabelValue(target, 420, 365, 6, Decimal(weapon->GetBreakChance()), 480);
        LabelValue(target, 420, 380, 4,
                   Decimal(weapon->GetMinBurst()) + "-" + Decimal(weapon->GetMaxBurst()), 480);
        LabelValue(target, 420, 395, 3, Decimal(weapon->GetLoadTime()), 480);
        LabelValue(target, 420, 410, 2, Decimal(weapon->GetWeight()), 480);
        // Status 2 picks label 13, status 1 label 14, and any other value falls to label 15.
        const i32 state = weapon->status == 2 ? 13 : weapon->status == 1 ? 14 : 15;
        target->DrawText(big, 321, 461, infoBarLabels[state].Text(), 2);
    } else if (item->IsExplosiveWeapon()) {
        ExplosiveWeapon* weapon = static_cast<ExplosiveWeapon*>(item);
        const u8 nation = weapon->GetNation();
        Label(target, 240, 365, infoBarLabels[9].Text());
        if (nation <= 2) {
            Label(target, 300, 365, infoBarLabels[10 + nation].Text());
        }
        LabelValue(target, 240, 380, 0, Decimal(weapon->GetPenetration()), 300);
        LabelValue(target, 240, 395, 16, Decimal(weapon->GetThrowRange()), 300);
        LabelValue(target, 240, 410, 2, Decimal(weapon->GetWeight()), 300);
    }
}

// ---- equipment

void InfoBarFrameEquipment(CombatInfoBar* bar) {
    PlaceBackground(bar, "eqbar.gpk");
    bar->refreshView = InfoBarSetupEquipment;
    bar->drawView = InfoBarBlit;
    bar->drawViewText = InfoBarDrawEquipment;
    static const i32 up[4] = {158, 364, 170, 381};
    static const i32 down[4] = {158, 453, 170, 465};
    CreateItemList(bar, RECT{29, 363, 145, 460}, up, down);
    bar->PlaceSpot(0, kBackSpot, WM_LBUTTONUP, InfoBarBackToMain);
    bar->PlaceSpot(1, kBookSpot, WM_LBUTTONUP, InfoBarOpenEncyclopedia);
    // Two packs of their own: the names and the descriptions.
    GPK names;
    GPK descriptions;
    // Open reports success with a positive result. The two packs are tested separately, so a
    // missing one costs its own texts and not the other's.
    const bool haveNames = names.Open("text\\equipment.trc") > 0;
    const bool haveDescriptions = descriptions.Open("text\\eqmodify.trc") > 0;
    for (i32 i = 0; i < kEquipmentKinds; ++i) {
        EquipDesc& desc = bar->equipDescs[i];
        if (haveNames) {
            desc.name.LoadResource(names, i);
        }
        // Surface, font and rectangle are set even when the description pack is missing, because
        // the draw function calls Draw on the entry without asking whether it has a text. The
        // target is screen8, so the rectangle is in screen coordinates.
        desc.description.SetSurface(&screen8);
        desc.description.SetFont(BarFont(kFontTimes, 1, 0));
        desc.description.SetOption(1);
        desc.description.SetRect(200, 402, 600, 437);
        if (haveDescriptions) {
            desc.description.SetTextFromResource(descriptions, i);
        }
    }
    names.Close();
    descriptions.Close();
}

// Works like the weapons setup, but takes any shown living object and not just soldiers.
void InfoBarSetupEquipment(CombatInfoBar* bar) {
    LivingObject* shown = bar->shown;
    if (!shown) {
        return;
    }
    DrawBackground(bar);
    ClearEntries(bar);
    String names[kEquipmentKinds];
    LoadKeptTextEntries("text\\equipment.trc", names, kEquipmentKinds, 0);
    for (Object* item : shown->contents) {
        if (!item || !item->IsEquipmentItem()) {
            continue;
        }
        const i32 kind = static_cast<EquipmentItem*>(item)->kind;
        bar->entryIds.Add(new int(item->GetId()));
        bar->itemList->AddLine(kind >= 0 && kind < kEquipmentKinds ? names[kind] : String());
    }
    bar->itemList->Select(0);
}

void InfoBarDrawEquipment(CombatInfoBar* bar) {
    GGraphPrimitive* target = bar->surface;
    if (!target || !bar->itemList || bar->itemList->count <= 0) {
        return;
    }
    bar->itemList->Draw();
    target->SetColorRgb(220, 220, 220);
    Object* item = SelectedObject(bar);
    if (!item || !item->IsEquipmentItem()) {
        return;
    }
    const i32 kind = static_cast<EquipmentItem*>(item)->kind;
    // The kind indexes both the equipment records and equipDescs, so it must be in range from here
    // on. An item of an unknown kind keeps its nameless line but shows no details.
    if (kind < 0 || kind >= kEquipmentKinds) {
        return;
    }
    Label(target, 200, 372, infoBarLabels[2].Text());
    // The weight is read as a signed byte, so a stored 255 would print as -1.
    Label(target, 240, 372, Decimal(static_cast<i8>(EquipmentRecordOf(kind).weight)).c_str());
    bar->equipDescs[kind].description.Draw();
}

// ---- soldier sheet

void InfoBarFrameSoldier(CombatInfoBar* bar) {
    woundRegionMap = new GraphRegion();
    woundRegionMap->CreateDib(&display, kWoundMapWidth, kWoundMapHeight);
    // The map is filled only if the bitmap was really made. The clear index is set before Clear,
    // so pixels that the picture leaves uncovered hold 255.
    if (woundRegionMap->pixels || woundRegionMap->width > 0) {
        woundRegionMap->SetClearIndex(255);
        woundRegionMap->Lock();
        woundRegionMap->Clear();
        // Entry 96 follows the two runs of 48 wound pictures, 0 to 95, that the setup function
        // draws from the same pack.
        DrawPackEntry(woundRegionMap, "solwound.gpk", 96, 0, 0);
        woundRegionMap->Unlock();
    }
    PlaceBackground(bar, "solbar.gpk");
    bar->refreshView = InfoBarSetupSoldier;
    bar->drawView = InfoBarBlit;
    bar->drawViewText = InfoBarDrawSoldier;
    LoadKeptTextEntries("text\\wounds.trc", bodyPartNames, 24, 0);
    bar->PlaceSpot(0, kBackSpot, WM_LBUTTONUP, InfoBarBackToMain);
    bar->PlaceSpot(1, kWoundSpot, WM_MOUSEMOVE, InfoBarWoundMapHover);
}

void InfoBarSetupSoldier(CombatInfoBar* bar) {
    LivingObject* shown = bar->shown;
    if (!shown) {
        return;
    }
    GGraphPrimitive* target = bar->barSurface;
    target->Lock();
    if (Sprite* sprite = bar->sprites->GetSprite(0)) {
        sprite->Draw();
    }
    bar->LoadPortrait(shown->GetCharacterNumber(), 27, 11);
    if (shown->damage) {
        for (i32 part = 0; part < 48; ++part) {
            const u8 mark = shown->damage->woundMarks[part];
            // Mark 1 uses entries 0 to 47 and mark 2 entries 48 to 95: part 5 with mark 2 gives (2
            // - 1) * 48 + 5 = 53. Other marks have no picture. The pictures share one origin and
            // are laid over each other.
            if (mark == 1 || mark == 2) {
                DrawPackEntry(target, "solwound.gpk", (mark - 1) * 48 + part, 120, 15);
            }
        }
    }
    target->Unlock();
}

void InfoBarDrawSoldier(CombatInfoBar* bar) {
    GGraphPrimitive* target = bar->surface;
    LivingObject* shown = bar->shown;
    if (!target) {
        return;
    }
    target->SetColorRgb(220, 220, 220);
    // A unit of the other side in a two-player game gives away neither its figures nor its state
    // line.
    if (!shown || HiddenFromLocalSide(shown)) {
        return;
    }
    const Attributes& a = shown->attributes;
    // The figures are for soldiers; another living object gets just the state line at the bottom.
    if (shown->IsSoldier()) {
        const Soldier* soldier = static_cast<const Soldier*>(shown);
        LabelValue(target, 240, 357, 18, Decimal(shown->GetRating1()), 270);
        LabelValue(target, 240, 372, 19, Decimal(shown->GetRating2()), 270);
        LabelValue(target, 240, 387, 20, Decimal(shown->GetRating5()), 270);
        LabelValue(target, 240, 402, 21, Decimal(a.rating4), 270);
        LabelValue(target, 240, 417, 22, Decimal(a.rating3), 270);
        // Action points are kept in hundredths and the division drops the rest, so 1250 shows as
        // 12.
        LabelValue(target, 320, 357, 23, Decimal(a.maxActionPoints / 100), 350);
        LabelValue(target, 320, 372, 24, Decimal(a.GetTurnOrderRating()), 350);
        LabelValue(target, 320, 387, 25, Decimal(a.GetStressFactor()), 350);
        // Both sums use the raw attribute fields, not the getters of the first three rows, and are
        // narrowed to 16 bits.
        LabelValue(target, 320, 402, 26,
                   Decimal(static_cast<i16>(a.rating1 + a.rating2 + a.rating5)), 350);
        LabelValue(target, 320, 417, 27, Decimal(static_cast<i16>(a.rating3 + a.rating5)), 350);
        // The load: what he may still carry, in red once he is over it.
        const i32 load = 63 - static_cast<i32>(soldier->GetCarriedWeight());
        Label(target, 400, 357, infoBarLabels[2].Text());
        if (load < 0) {
            target->SetColorRgb(255, 0, 0);
            Label(target, 430, 357, Decimal(-load).c_str());
            target->SetColorRgb(220, 220, 220);
        } else {
            Label(target, 430, 357, Decimal(load).c_str());
        }
        const i32 points = a.actionPoints < 0 ? 0 : a.actionPoints / 100;
        LabelValue(target, 400, 372, 28, Decimal(points), 430);
        // A unit without a damage record shows 0, and so does one whose health has dropped below
        // zero.
        const i32 health = shown->damage ? shown->damage->health : 0;
        LabelValue(target, 400, 387, 29, Decimal(health < 0 ? 0 : health), 430);
        LabelValue(target, 400, 402, 30, Decimal(shown->GetMorale()), 430);
        LabelValue(target, 400, 417, 31, Decimal(shown->GetExperience()), 430);
        LabelValue(target, 480, 357, 32, Decimal(a.GetShootingSkill() / 10), 510);
        LabelValue(target, 480, 372, 33, Decimal(a.GetThrowingSkill() / 5), 510);
        LabelValue(target, 480, 387, 34, SkillsText(shown).Text(), 510);
        LabelValue(target, 480, 402, 39, LanguagesText(shown).Text(), 510);
    }
    const i32 part = bar->hoveredBodyPart;
    const char* status = nullptr;
    // While the mouse is over a wounded part its name replaces the unit's state. The 48 parts
    // share 24 names, so parts 6 and 30 both read entry 6.
    if (part >= 0 && part < 48 && shown->damage && shown->damage->woundMarks[part] != 0) {
        status = bodyPartNames[part % 24].Text();
    } else {
        status = infoBarLabels[UnitStateLabel(shown)].Text();
    }
    target->DrawText(BarFont(kFontTimes, 2, 1), 307, 461, status, 2);
}

// ---- squad

namespace {

// Gives the slot's 40 by 50 box in screen coordinates. Slots 0 to 11 fill the upper row, so slot
// 11 starts at x = 570. Below, 12 to 14 start at x = 60 and 15 onwards at x = 420, with a gap
// between.
RECT SquadSlotRect(i32 slot) {
    if (slot < 12) {
        return RECT{20 + 50 * slot, 357, 60 + 50 * slot, 407};
    }
    if (slot < 15) {
        const i32 i = slot - 12;
        return RECT{60 + 50 * i, 412, 100 + 50 * i, 462};
    }
    const i32 i = slot - 15;
    return RECT{420 + 50 * i, 412, 460 + 50 * i, 462};
}

} // namespace

void InfoBarFrameSquad(CombatInfoBar* bar) {
    PlaceBackground(bar, "squadbar.gpk");
    bar->refreshView = InfoBarSetupSquad;
    bar->drawView = InfoBarBlit;
    bar->drawViewText = InfoBarDrawSquad;
    bar->PlaceSpot(0, kBackSpot, WM_LBUTTONUP, InfoBarBackToMain);
    for (i32 k = 0; k < kSquadSlots; ++k) {
        // Slot k sits on spot k + 1, because spot 0 is the way back.
        bar->PlaceSpot(k + 1, SquadSlotRect(k), WM_MOUSEMOVE, InfoBarSquadSlotHover);
    }
}

void InfoBarSetupSquad(CombatInfoBar* bar) {
    GGraphPrimitive* target = bar->barSurface;
    target->Lock();
    if (Sprite* sprite = bar->sprites->GetSprite(0)) {
        sprite->Draw();
    }
    // Every slot is emptied first, so no pointer from an earlier squad survives when the new one
    // is smaller.
    for (LivingObject*& member : bar->squad) {
        member = nullptr;
    }
    if (currentScenario) {
        // Single play shows the US list. In a two-player game the local player's side decides, and
        // any side but 0 means the German list.
        const bool german = IsTwoPlayerGame() && netPlayers[localPlayer == 1 ? 1 : 0].side != 0;
        const auto& list =
            german ? currentScenario->germanObjectsList : currentScenario->usObjectsList;
        i32 k = 0;
        for (Object* member : list) {
            if (k >= kSquadSlots) {
                break;
            }
            if (member && member->IsLivingObject()) {
                // k moves on just for living objects, so the squad is packed without gaps. The
                // loop below and the hover text rely on a null marking an unused slot.
                bar->squad[k++] = static_cast<LivingObject*>(member);
            }
        }
    }
    const char* portraits = IsTwoPlayerGame() ? "netportr.gpk" : "portraits.gpk";
    for (i32 k = 0; k < kSquadSlots && bar->squad[k]; ++k) {
        LivingObject* member = bar->squad[k];
        RECT slot = SquadSlotRect(k);
        // The box is moved from screen rows to the rows of barSurface, while the hover spots keep
        // the unshifted one.
        slot.top -= kInfoBarTop;
        slot.bottom -= kInfoBarTop;
        if (!member->IsPlayerControlled()) {
            WriteLogLine("errorlog.txt", "Non-PC in squad bar!");
        } else if (member->GetCharacterNumber() >= 0) {
            // The entries go by threes for each character number and the third is used here:
            // number 4 gives 3 * 4 + 2 = 14. A negative number has no portrait, but its slot still
            // gets the frame.
            DrawPackEntry(target, portraits, 3 * member->GetCharacterNumber() + 2, slot.left,
                          slot.top);
        }
        // The frame goes on after the portrait so that the picture cannot cover its state colour.
        target->SetColorIndex(UnitStateColour(member));
        target->Rectangle(slot);
    }
    target->Unlock();
}

void InfoBarDrawSquad(CombatInfoBar* bar) {
    GGraphPrimitive* target = bar->surface;
    const i32 slot = bar->hoveredSquadSlot;
    // An unused slot is null and writes nothing, as does a hover index outside the squad.
    if (!target || slot < 0 || slot >= kSquadSlots || !bar->squad[slot]) {
        return;
    }
    target->DrawText(BarFont(kFontTimes, 2, 1), 307, 461,
                     infoBarLabels[UnitStateLabel(bar->squad[slot])].Text(), 2);
}
