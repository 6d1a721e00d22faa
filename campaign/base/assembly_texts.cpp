// The assembly area's texts, drawn after the picture each frame: the selected item's counts and
// figures or description, the selected man's particulars, the figures under the portraits, the
// room left in the bags, the list and the hint under the pointer.
#include "campaign/base/assembly.h"

#include "campaign/base/soldier_file.h"
#include "engine/display/gfont.h"
#include "engine/display/gpk.h"
#include "engine/display/graph_primitive.h"
#include "model/objects/items.h"
#include "model/objects/soldier_record.h"
#include "tactical/info_bar_common.h"

#include <string>

namespace {

// Draws in a fixed order each frame: DrawTexts shows the selected item's counts and leaves its
// details to DrawItemInfo or DrawEquipModifyInfo, then the selected man to DrawSoldierInfo, and
// goes on to portraits, bags, list and hint. The text colour is state of the shared surface, so
// code that changes it has to set it back or the next text inherits it. Texts from files are kept
// behind keys (the screen, the equipment kind, or position, view and mission), while counts and
// ratings come from the mission and the summaries on each frame.
GFont* SmallFont() {
    return &fonts[kFontCourierNew][1][0];
}

GFont* NameFont() {
    return &fonts[kFontTimes][2][1];
}

// "text\misc.trc" 0..8, the figures' labels, read once per screen.
String miscLabels[9];
const AssArea* miscLabelsFor = nullptr;

void LoadMiscLabels(const AssArea* screen) {
    if (miscLabelsFor != screen) {
        LoadTextEntries("text\\misc.trc", miscLabels, 9, 0);
        miscLabelsFor = screen;
    }
}

// The description memo of one equipment kind, kept while that kind stays selected.
GMemo* equipMemo = nullptr;
i32 equipMemoKind = -1;
const AssArea* equipMemoFor = nullptr;

// List mode 0 means the selected man, 1 the selected bag, anything else the company stock. Null
// when nothing valid is selected, and DrawTexts then leaves the counts out.
const Inventory* ViewHolder(const AssArea* screen) {
    Mission* mission = currentMission;
    if (!mission) {
        return nullptr;
    }
    if (screen->listMode == 0) {
        const i32 p = screen->selectedSoldier;
        // An unset or out-of-range position turns into slot -1, which the next test rejects, so
        // chosen is not read outside its bounds.
        const i32 slot = p >= 0 && p < kStickSize ? mission->chosen[p] : -1;
        return slot >= 0 && slot < kRosterPlaces ? &mission->slots[slot].kit : nullptr;
    }
    if (screen->listMode == 1) {
        const i32 b = screen->selectedBag;
        return b >= 0 && b < kSupplyBags ? &mission->bags[b].contents : nullptr;
    }
    return &mission->companyStock;
}

void Row(GGraphPrimitive* target, i32 r, const String& label, const std::string& value) {
    // Fifteen pixels a row from 270, so row 7 stands at y 375.
    target->DrawText(SmallFont(), 316, 270 + 15 * r, label.Text(), 0);
    target->DrawText(SmallFont(), 356, 270 + 15 * r, value.c_str(), 0);
}

// Room left: red and as a positive number when the load is past the capacity.
void DrawRoom(GGraphPrimitive* target, i32 x, i32 y, const Inventory& held) {
    // Capacity 100 with a load of 112 gives -12, drawn as a red 12; an exactly full holder shows 0
    // in the normal colour.
    const i32 room = held.capacity - held.weightInUse;
    if (room < 0) {
        target->SetColorRgb(255, 0, 0);
    }
    target->DrawText(SmallFont(), x, y, std::to_string(room < 0 ? -room : room).c_str(), 2);
    // Without this reset the red would run on into whatever is drawn next.
    target->SetColorRgb(220, 220, 220);
}

} // namespace

void AssArea::DrawTexts(AssArea* screen) {
    GGraphPrimitive* target = screen->surface;
    const Mission* mission = currentMission;
    target->SetColorRgb(220, 220, 220);
    const ListBoxType item = screen->selectedItem;
    if (item.kind == 0 || item.kind == 1) {
        GFont* countFont = NameFont();
        if (const Inventory* held = ViewHolder(screen)) {
            if (item.kind == 0) {
                // Kinds from kFirearmKinds up are explosives, which get a single count and no clip
                // figure.
                if (item.index < kFirearmKinds) {
                    target->DrawText(countFont, 210, 437,
                                     std::to_string(held->clipCount[item.index]).c_str(), 0);
                }
                target->DrawText(countFont, 263, 362,
                                 std::to_string(held->weaponCount[item.index]).c_str(), 0);
            } else {
                target->DrawText(countFont, 263, 362,
                                 std::to_string(held->equipmentCount[item.index]).c_str(), 0);
            }
        }
        if (item.kind == 0) {
            DrawItemInfo(screen);
        } else {
            DrawEquipModifyInfo(screen);
        }
    }
    if (screen->selectedSoldier >= 0) {
        DrawSoldierInfo(screen);
    }

    if (mission) {
        // Capped because chosen and the summaries are indexed by stick position.
        const i32 shown = mission->chosenCount < kStickSize ? mission->chosenCount : kStickSize;
        for (i32 p = 0; p < shown; ++p) {
            const i32 slot = mission->chosen[p];
            if (slot < 0 || slot >= kRosterPlaces) {
                continue;
            }
            // Two rows of nine: position 11 gives column 2 in the lower row, so x is 55 + 140 =
            // 195 and y moves down by 55.
            const i32 c = p % 9;
            const i32 dy = p < 9 ? 0 : 55;
            const i32 x = 55 + 70 * c;
            const SoldierSummary& s = screen->summaries[p];
            target->SetColorRgb(220, 220, 220);
            target->DrawText(SmallFont(), x, 11 + dy, std::to_string(s.shootingSkill).c_str(), 2);
            target->DrawText(SmallFont(), x, 24 + dy, std::to_string(s.throwingSkill).c_str(), 2);
            DrawRoom(target, x, 37 + dy, mission->slots[slot].kit);
            if (s.skillFlags & (1u << 3)) {
                target->SetColorRgb(255, 50, 0);
                target->DrawText(SmallFont(), 53 + 70 * c, 52 + dy, "B", 2);
            }
            if (s.skillFlags & (1u << 4)) {
                target->SetColorRgb(235, 245, 92);
                target->DrawText(SmallFont(), 60 + 70 * c, 52 + dy, "M", 2);
            }
            if (s.skillFlags & (1u << 5)) {
                if (p < 9) {
                    target->SetColorRgb(100, 100, 255);
                } else {
                    target->SetColorRgb(100, 100, 225);
                }
                target->DrawText(SmallFont(), 69 + 70 * c, 52 + dy, "E", 2);
            }
        }
        for (i32 b = 0; b < kSupplyBags; ++b) {
            // Needed again, as the last portrait may have ended on a skill letter's colour.
            target->SetColorRgb(220, 220, 220);
            DrawRoom(target, 545 + 70 * b, 146, mission->bags[b].contents);
        }
    }

    screen->itemList.Draw();

    target->SetColorRgb(220, 220, 220);
    GFont* hintFont = &fonts[kFontArialFace][1][0];
    const RectRegion* at = nullptr;
    const String* hint = nullptr;
    if (screen->hintIndex == 0) {
        at = &screen->exitButton;
        hint = &screen->hints[0];
    } else if (screen->hintIndex >= 1 && screen->hintIndex <= 8) {
        // Button n has hint n + 1, since hint 0 belongs to the exit: index 3 takes
        // categoryButtons[2] and hints[3].
        at = &screen->categoryButtons[screen->hintIndex - 1];
        hint = &screen->hints[screen->hintIndex];
    } else if (screen->hintIndex == 9) {
        at = &screen->autoEquipButton;
        hint = &screen->hints[9];
    }
    // Tested last, so a file button under the pointer replaces a hint chosen above; its texts are
    // entries 10 and 11.
    if (screen->fileButtonHover == 0 || screen->fileButtonHover == 1) {
        at = &screen->fileButtons[screen->fileButtonHover];
        hint = &screen->hints[10 + screen->fileButtonHover];
    }
    if (at && hint) {
        target->DrawText(hintFont, at->left, at->bottom, hint->Text(), 0);
    }
}

void AssArea::DrawItemInfo(AssArea* screen) {
    GGraphPrimitive* target = screen->surface;
    LoadMiscLabels(screen);
    const i32 k = screen->selectedItem.index;
    target->DrawText(NameFont(), 390, 247, screen->weaponNames[k].Text(), 2);
    if (k < kFirearmKinds) {
        const WeaponRecord& r = WeaponRecordOf(k);
        Row(target, 0, miscLabels[0], std::to_string(r.penetration));
        // Shown one higher than it is stored: a damage class of 2 prints as 3.
        Row(target, 1, miscLabels[1], std::to_string(r.damageClass + 1));
        Row(target, 2, miscLabels[2], std::to_string(r.weight));
        Row(target, 3, miscLabels[3], std::to_string(r.loadTime));
        Row(target, 4, miscLabels[4],
            std::to_string(r.minBurst) + "-" + std::to_string(r.maxBurst));
        Row(target, 5, miscLabels[5], std::to_string(r.accuracyProfile));
        Row(target, 6, miscLabels[6], std::to_string(r.breakChance));
        // The capacity comes from the clip's record, not the weapon's, under the same kind number.
        Row(target, 7, miscLabels[7], std::to_string(ClipRecordOf(k).capacity));
    } else {
        const ExplosiveRecord& r = ExplosiveRecordOf(k);
        Row(target, 0, miscLabels[0], std::to_string(r.penetration));
        Row(target, 1, miscLabels[8], std::to_string(r.throwRange));
        Row(target, 2, miscLabels[2], std::to_string(r.weight));
        // Shares label 6 with the firearms' break chance, although it stands in row 3 here.
        Row(target, 3, miscLabels[6], std::to_string(r.fifth));
    }
}

void AssArea::DrawEquipModifyInfo(AssArea* screen) {
    GGraphPrimitive* target = screen->surface;
    LoadMiscLabels(screen);
    const i32 e = screen->selectedItem.index;
    // The screen is part of the key because the memo is bound to that screen's surface.
    if (!equipMemo || equipMemoKind != e || equipMemoFor != screen) {
        // The memo is owned here: the old one goes before a new one is built, and deleting null on
        // the first call does nothing.
        delete equipMemo;
        equipMemo = new GMemo();
        equipMemo->SetSurface(target);
        equipMemo->SetFont(SmallFont());
        equipMemo->SetOption(1);
        equipMemo->SetRect(316, 300, 466, 416);
        GPK pack;
        if (pack.Open("text\\eqmodify.trc") > 0) {
            equipMemo->SetTextFromResource(pack, e);
            pack.Close();
        }
        equipMemo->Paginate();
        equipMemo->currentPage = 0;
        // Stored even when the pack did not open, so a missing text is not looked for again on
        // every frame; the memo then stays without text until the key changes.
        equipMemoKind = e;
        equipMemoFor = screen;
    }
    equipMemo->Draw();
    target->DrawText(NameFont(), 390, 247, screen->equipmentNames[e].Text(), 2);
    // Same place as row 0 of the weapon figures, above the memo, whose box starts at y 300.
    target->DrawText(SmallFont(), 316, 270, miscLabels[2].Text(), 0);
    target->DrawText(SmallFont(), 356, 270, std::to_string(EquipmentRecordOf(e).weight).c_str(), 0);
}

void AssArea::DrawSoldierInfo(AssArea* screen) {
    const Mission* mission = currentMission;
    const i32 p = screen->selectedSoldier;
    if (!mission || p < 0 || p >= kStickSize) {
        return;
    }
    const i32 slot = mission->chosen[p];
    if (slot < 0 || slot >= kRosterPlaces) {
        return;
    }
    GGraphPrimitive* target = screen->surface;
    PaneCache& pane = screen->pane;
    // Everything inside is file reading and text building, so it reruns just when the position,
    // the list mode or the mission changes.
    if (pane.position != p || pane.view != screen->listMode || pane.mission != mission) {
        // The key is stored before the read, so a file that fails to read is tried once; pane.read
        // then keeps the pane empty until the key changes.
        pane.position = p;
        pane.view = screen->listMode;
        pane.mission = mission;
        SoldierRecord record;
        pane.read = ReadPlaceSoldierFile(slot, record, "Assembly area");
        delete screen->paneMemo;
        screen->paneMemo = new GMemo();
        screen->paneMemo->SetSurface(target);
        screen->paneMemo->SetFont(SmallFont());
        screen->paneMemo->SetOption(1);
        screen->paneMemo->SetRect(212, 149, 480, 225);
        GPK pack;
        if (pack.Open("text\\assldnfo.trc") > 0) {
            // Entry 0 is the memo's text; entry 1 lands in paneTexts[0], which stands in for an
            // empty skill or language list.
            screen->paneMemo->SetTextFromResource(pack, 0);
            screen->paneTexts[0].LoadResource(pack, 1);
            screen->paneTexts[4].LoadResource(pack, 2);
            pack.Close();
        }
        screen->paneMemo->Paginate();
        screen->paneMemo->currentPage = 0;
        // Fills elements 1 to 3 and leaves 0 and 4, loaded from the other pack, as they are.
        LoadTextEntries("text\\language.trc", &screen->paneTexts[1], 3, 0);
        // Rank numbers are shifted by 28 into the text file, so a rank of 3 reads entry 31.
        const String rank = LoadTextEntry("text\\ranks.trc", static_cast<i32>(record.Rank()) + 28);
        pane.nameLine =
            std::string(rank.Text()) + " " + record.LastName() + ", " + record.FirstName();
        if (!record.MiddleInitial().empty()) {
            pane.nameLine += " " + record.MiddleInitial() + ".";
        }
        const u32 skills = record.U32At(SoldierRecord::kSkills);
        // The pane outlives the man shown, and the lines below append, so the old text has to go
        // first.
        pane.skills.clear();
        if (skills & (1u << 3)) {
            pane.skills += "BZ ";
        }
        if (skills & (1u << 4)) {
            pane.skills += "MG ";
        }
        if (skills & (1u << 5)) {
            pane.skills += "EX ";
        }
        if (pane.skills.empty()) {
            pane.skills = screen->paneTexts[0].Text();
        }
        const u32 languages = record.U32At(SoldierRecord::kSpecialFlags);
        pane.languages.clear();
        if (languages & (1u << 1)) {
            pane.languages = screen->paneTexts[2].Text();
        }
        // With both bits set the two names are joined by a comma; with this one alone there is no
        // leading comma.
        if (languages & (1u << 2)) {
            if (!pane.languages.empty()) {
                pane.languages += ", ";
            }
            pane.languages += screen->paneTexts[3].Text();
        }
        if (pane.languages.empty()) {
            pane.languages = screen->paneTexts[0].Text();
        }
    }
    if (!pane.read) {
        return;
    }
    screen->paneMemo->Draw();
    target->SetColorRgb(255, 255, 0);
    target->DrawText(&fonts[kFontCourierNew][1][1], 212, 130, pane.nameLine.c_str(), 0);
    target->SetColorRgb(220, 220, 220);
    // Taken from the summary on each frame instead of the cached pane, so changed figures show
    // without a new read.
    const SoldierSummary& s = screen->summaries[p];
    const i32 rows[5] = {150, 163, 176, 191, 206};
    // Not in index order: the third row shows rating 4 and the fifth rating 2, beside stressFactor
    // and ratingSum35.
    const i32 files[5] = {s.fileRatings[0], s.fileRatings[1], s.fileRatings[4], s.fileRatings[3],
                          s.fileRatings[2]};
    const i32 derived[5] = {s.actionPoints, s.turnOrderRating, s.stressFactor, s.ratingSum125,
                            s.ratingSum35};
    for (i32 r = 0; r < 5; ++r) {
        target->DrawText(SmallFont(), 245, rows[r], std::to_string(files[r]).c_str(), 0);
        target->DrawText(SmallFont(), 308, rows[r], std::to_string(derived[r]).c_str(), 0);
    }
    target->DrawText(SmallFont(), 368, 150, std::to_string(s.shootingSkill).c_str(), 0);
    target->DrawText(SmallFont(), 368, 163, std::to_string(s.throwingSkill).c_str(), 0);
    target->DrawText(SmallFont(), 368, 177, pane.skills.c_str(), 0);
    target->DrawText(SmallFont(), 368, 191, pane.languages.c_str(), 0);
}
