/*
 * Runs the soldier selection as a loop of its own: RunNetSoldierSelect loads texts, panel and
 * page, then draws and takes events until done is set. A click on a box changes no pick here; it
 * sends a set-up event through the chat room, and Draw looks at netPlayers afresh in each frame,
 * so the colour follows that list. The page, the hovered spot, the shown boxes and the portraits
 * are shared state, and LoadPage has to run after each change of page to bring the boxes in line
 * with it.
 */
#include "net/net_soldier_select.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/screenshot.h"
#include "engine/display/gef.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/form.h"
#include "engine/util/log.h"
#include "model/scenario/play_setup.h"
#include "net/chat_room.h"
#include "net/net_panel.h"
#include "net/setup_event.h"
#include "platform/win32.h"
#include "tactical/info_bar_common.h"

#include <cstdio>
#include <vector>

namespace NetSoldierSelect {

i16 page = 0;
i16 hovered = -1;
i16 done = 0;
Shown shown[kBoxes];

namespace {

// Hot spots: the six boxes, previous, next, done. Previous and next share x 319; previous is
// first in the list, so it takes that column.
const RECT kHotSpots[9] = {
    {11, 43, 89, 138},    {316, 43, 394, 138},  {11, 168, 89, 263},
    {316, 168, 394, 263}, {11, 296, 89, 391},   {316, 296, 394, 391},
    {275, 419, 319, 444}, {319, 419, 363, 444}, {541, 419, 631, 464},
};

GForm* panel = nullptr;
std::vector<RectRegion*> hotSpots;
GSpriteComponents* sprites = nullptr;
GSpriteComponents* portraits[kBoxes] = {};
String hints[5];
String misc[53];
bool running = false;

// Every value of localPlayer other than 1 counts as player 0, so the result can index a pair of
// players without a further check.
i16 LocalIndex() {
    return localPlayer == 1 ? 1 : 0;
}

i16 LocalSide() {
    return netPlayers[LocalIndex()].side == 1 ? 1 : 0;
}

void LogFailure(const char* what) {
    char line[128];
    std::snprintf(line, sizeof line, "Soldier selection: %s", what);
    WriteLogLine("errorlog.txt", line);
}

// The record, a u32 this screen has no use for, then the index of the weapon carried first.
bool ReadSoldierFile(i32 number, Shown& into) {
    char name[32];
    std::snprintf(name, sizeof name, "netsold%02i.dat", number);
    const char* path = gamePath ? gamePath->Get(name, kPathData).Text() : name;
    std::FILE* file = crt::fopen(path, "rb");
    // Room for the record and the two u32 behind it. The reader is bounded by the bytes actually
    // read, so a short file is not taken for one padded with zeros.
    std::vector<u8> data(SoldierRecord::kSize + 8);
    size_t got = 0;
    if (file) {
        got = std::fread(data.data(), 1, data.size(), file);
        std::fclose(file);
    }
    ByteReader reader(data.data(), got);
    if (!file || !into.record.Read(reader)) {
        char what[96];
        std::snprintf(what, sizeof what, "could not read soldier file %s.", name);
        LogFailure(what);
        return false;
    }
    reader.Skip(4);
    const u32 weapon = reader.U32();
    // The soldier still counts as loaded when the weapon index cannot be read or is 1000 or more;
    // his weapon's name then stays empty.
    into.weapon = "";
    if (reader.Ok() && weapon < 1000) {
        into.weapon = LoadTextEntry("text\\weapons.trc", static_cast<i32>(weapon));
    }
    return true;
}

// Each pointer is cleared after its delete, so LoadPage and Free can both call this without
// freeing a portrait twice.
void FreePortraits() {
    for (GSpriteComponents*& portrait : portraits) {
        delete portrait;
        portrait = nullptr;
    }
}

void Pick(i32 box) {
    if (box < 0 || box >= kBoxes) {
        return;
    }
    // Box 2 of page 3 is soldier 6 * 3 + 2 = 20. With page in 0..3 the index ends at 23, so it
    // fits the event's single byte.
    const i32 soldier = kBoxes * page + box;
    const i16 local = LocalIndex();
    SetupEvent* event = new SetupEvent;
    // A click toggles: a soldier already in the local player's picks is removed, another one is
    // added.
    event->type = netPlayers[local].FindPick(soldier) >= 0 ? SetupEventType::kRemovePick
                                                           : SetupEventType::kAddPick;
    event->player = static_cast<u8>(local);
    event->value = static_cast<u8>(soldier);
    ChatRoom::SendSetupEvent(event);
}

// The check of done keeps PopScreen to one call a visit, even when EndIfRunning comes after Escape
// but before the loop has ended.
void Leave() {
    if (!done) {
        done = 1;
        PopScreen();
    }
}

int Key(u32 ch, i32) {
    if (ch == VK_ESCAPE) {
        Leave();
    } else if (ch == '~' && panel) {
        TakeScreenshot(panel->surface);
    }
    return 0;
}

int HoverOff(Control*, u32, i32, u32) {
    hovered = -1;
    return 0;
}

int HoverOn(Control* control, u32, i32, u32) {
    hovered = static_cast<i16>(control->userData);
    return 0;
}

void (*const kPickHandlers[kBoxes])() = {SendPick0, SendPick1, SendPick2,
                                         SendPick3, SendPick4, SendPick5};

// The control's userData is its index in kHotSpots: 0 to 5 pick, 6 and 7 turn the page, and what
// is left, 8, leaves. The pages do not wrap round, so previous on the first page and next on the
// last do nothing.
int Click(Control* control, u32, i32, u32) {
    const i32 item = static_cast<i32>(control->userData);
    if (item < kBoxes) {
        kPickHandlers[item]();
    } else if (item == 6) {
        if (page > 0) {
            --page;
            LoadPage();
        }
    } else if (item == 7) {
        if (page < kPages - 1) {
            ++page;
            LoadPage();
        }
    } else {
        Leave();
    }
    return 0;
}

void Build(GGraphPrimitive* target) {
    panel = NewNetPanel(target, "netsold.gef", HoverOff);
    for (i32 i = 0; i < 9; ++i) {
        // The index passed here is the number that HoverOn and Click expect, so the order of
        // kHotSpots must agree with the cases in Click and Draw.
        AddNetHotSpot(panel, hotSpots, kHotSpots[i], static_cast<u32>(i), HoverOn, Click);
    }
}

void Free() {
    FreeNetPanel(panel, hotSpots);
    delete sprites;
    sprites = nullptr;
    FreePortraits();
}

void DrawNumber(GGraphPrimitive* target, GFont* font, i32 x, i32 y, i32 value) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", value);
    target->DrawText(font, x, y, text, 0);
}

void Draw() {
    GGraphPrimitive* target = panel->surface;
    // Panel and sprites are drawn between Lock and Unlock, and the texts come after the unlock; a
    // new drawing step belongs in the matching half.
    target->Lock();
    panel->Draw();
    for (i32 k = 0; k < kBoxes; ++k) {
        const RECT& r = kHotSpots[k];
        DrawNetSprite(sprites, k, r.left, r.top);
        DrawNetSprite(portraits[k], 0, r.left + 4, r.top + 4);
    }
    DrawNetSprite(sprites, 6, 275, 419);
    // A button under the pointer gets its lit sprite, numbered one above its hot spot: spot 7 uses
    // sprite 8.
    if (hovered == 6) {
        DrawNetSprite(sprites, 7, 275, 419);
    } else if (hovered == 7) {
        DrawNetSprite(sprites, 8, 320, 419);
    } else if (hovered == 8) {
        DrawNetSprite(sprites, 9, 541, 419);
    }
    target->Unlock();

    GFont* font = BarFont(kFontArialFace, 1, 0);
    // The rating rows put each figure 30 pixels right of its label; the labels are those of the
    // tactical soldier sheet, which fit that room in its Times New Roman.
    GFont* rowFont = BarFont(kFontTimes, 1, 0);
    target->SetColorRgb(255, 255, 255);
    char text[64];
    std::snprintf(text, sizeof text, "%1d / 4", page + 1);
    target->DrawText(font, 319, 464, text, 2);
    const NetPlayer& local = netPlayers[LocalIndex()];
    for (i32 k = 0; k < kBoxes; ++k) {
        const Shown& box = shown[k];
        if (!box.loaded) {
            continue;
        }
        const RECT& r = kHotSpots[k];
        const bool picked = local.FindPick(kBoxes * page + k) >= 0;
        std::snprintf(text, sizeof text, "%s, %s", box.record.LastName().c_str(),
                      box.record.FirstName().c_str());
        // Picked gives red 0 and so a green name; otherwise red is 255 and the name is yellow.
        target->SetColorRgb(picked ? 0 : 255, 255, 0);
        target->DrawText(font, r.left, r.top - 15, text, 0);
        target->SetColorRgb(255, 255, 255);
        // Offsets into the record in the order of the rows, which is not their order in the
        // record: the third row shows offset 156 and the last 148.
        static const u32 kRatingOffsets[5] = {140, 144, 156, 152, 148};
        i32 derived[5];
        DerivedValues(box.record, derived);
        for (i32 j = 0; j < 5; ++j) {
            // For the first box, with its top at 43, the five rows fall at 55, 67, 79, 91 and 103.
            const i32 y = r.top + 12 + 12 * j;
            target->DrawText(rowFont, r.right + 5, y, misc[18 + j].Text(), 0);
            DrawNumber(target, rowFont, r.right + 35, y,
                       static_cast<i32>(box.record.U32At(kRatingOffsets[j])));
            target->DrawText(rowFont, r.right + 100, y, misc[23 + j].Text(), 0);
            DrawNumber(target, rowFont, r.right + 130, y, derived[j]);
        }
        target->DrawText(font, r.right + 35, r.top + 80, box.weapon.Text(), 0);
    }
    // Hint 0 is for a box not yet picked and hint 1 for a picked one; the buttons 6 to 8 use hints
    // 2 to 4.
    if (hovered >= 0 && hovered < kBoxes) {
        const RECT& r = kHotSpots[hovered];
        const bool picked = local.FindPick(kBoxes * page + hovered) >= 0;
        target->DrawText(font, r.left, r.bottom, hints[picked ? 1 : 0].Text(), 0);
    } else if (hovered >= 6 && hovered <= 8) {
        const RECT& r = kHotSpots[hovered];
        target->DrawText(font, r.left, r.bottom, hints[hovered - 4].Text(), 0);
    }
    FlipWithPointer(target);
}

} // namespace

// Each side has 24 files in a row: side 1 runs from 25 to 48, the other from 1 to 24.
i32 SoldierFileNumber(i16 side, i32 soldier) {
    return soldier + (side == 1 ? 25 : 1);
}

// A soldier takes up three frames, so 24 of them fill 72 and side 1 starts at 73. Soldier 5 is
// frame 16 on side 0 and 88 on side 1.
i32 PortraitFrame(i16 side, i32 soldier) {
    return 3 * soldier + (side == 1 ? 73 : 1);
}

// With 50, 60, 40, 30, 70 and 20 at offsets 140 to 160, the results are 125, 283, 135, 180 and
// 110. The sums are made in 64 bits, so large record values do not wrap before the final cast.
void DerivedValues(const SoldierRecord& record, i32 out[5]) {
    const u64 a140 = record.U32At(140);
    const u64 a144 = record.U32At(144);
    const u64 a148 = record.U32At(148);
    const u64 a152 = record.U32At(152);
    const u64 a156 = record.U32At(156);
    const u64 a160 = record.U32At(160);
    // Worked out early because the second value needs it. Its fraction is cut off before it
    // becomes a factor: 135.5 counts as 135 and gives 1.35, so a total of 210 yields 283.5, stored
    // as 283.
    const double d2 = static_cast<double>(2 * a156 + a144 + a140 + a160) * 0.5;
    const double d0 = static_cast<double>(2 * a152 + a148) + static_cast<double>(a140) * 0.5;
    // The factor is held in a float and the product taken in float.
    const float f = static_cast<float>(static_cast<double>(static_cast<i64>(d2)) * 0.01);
    const float d1 = static_cast<float>(a156 + a140 + a152 + a144) * f;
    out[0] = static_cast<i32>(static_cast<i64>(d0));
    out[1] = static_cast<i32>(static_cast<i64>(d1));
    out[2] = static_cast<i32>(static_cast<i64>(d2));
    out[3] = static_cast<i32>(a144 + a140 + a156);
    out[4] = static_cast<i32>(a148 + a156);
}

void LoadPage() {
    if (page < 0 || page >= kPages) {
        page = 0;
    }
    FreePortraits();
    const i16 side = LocalSide();
    for (i32 k = 0; k < kBoxes; ++k) {
        const i32 soldier = kBoxes * page + k;
        // Cleared before the read, so a file that fails leaves nothing of the soldier shown in
        // this box before.
        shown[k] = Shown();
        shown[k].loaded = ReadSoldierFile(SoldierFileNumber(side, soldier), shown[k]);
        GSpriteComponents* portrait = new GSpriteComponents();
        const u32 frame = static_cast<u32>(PortraitFrame(side, soldier));
        portrait->LoadOne(InfoBarPath("netportr.gpk", kPathStills), frame);
        const Gef* picture = portrait->GetGef(0);
        shown[k].portrait = picture && picture->GetWidth() > 0;
        // A missing portrait is only logged; the name and figures of the box are still shown.
        if (!shown[k].portrait) {
            char what[96];
            std::snprintf(what, sizeof what, "no portrait %u in netportr.gpk.", frame);
            LogFailure(what);
        }
        if (panel) {
            portrait->SetSurface(panel->surface);
        }
        portraits[k] = portrait;
    }
}

void SendPick(i32 box) {
    Pick(box);
}
// The table in Click holds functions without arguments, hence one such function for each box.
void SendPick0() {
    Pick(0);
}
void SendPick1() {
    Pick(1);
}
void SendPick2() {
    Pick(2);
}
void SendPick3() {
    Pick(3);
}
void SendPick4() {
    Pick(4);
}
void SendPick5() {
    Pick(5);
}

void EndIfRunning() {
    // Before the first visit done is still 0, so without this check Leave would pop a screen that
    // is not this one.
    if (running) {
        Leave();
    }
}

bool Running() {
    // Turns false as soon as Leave has set done, while the loop may still be finishing its last
    // pass.
    return running && !done;
}

} // namespace NetSoldierSelect

void RunNetSoldierSelect() {
    using namespace NetSoldierSelect;
    WriteLogLine("eventlog.txt", "RunNetSoldierSelect");
    LoadTextEntries("text\\netsel.trc", hints, 5, 0);
    LoadTextEntries("text\\misc.trc", misc, 53, 0);
    GGraphPrimitive* target = EnterTrueColour();
    ShowDefaultPointerOn(target);
    eventHandlers.Clear();
    eventHandlers.SetHandler(WM_CHAR, Key);
    Build(target);
    // Comes after Build because LoadPage gives the portraits the panel's surface only when there
    // is a panel.
    LoadPage();
    sprites = new GSpriteComponents();
    sprites->Load(InfoBarPath("netsel.gpk", kPathStills));
    sprites->SetSurface(target);
    hovered = -1;
    // The last visit left done at 1; without the reset the loop would end before its first frame.
    done = 0;
    running = true;
    while (!done) {
        // An inactive program skips the drawing but goes on taking events, so it can still be made
        // active or left.
        if (mainSystem.active) {
            Draw();
        }
        if (!done) {
            mainSystem.DoEvent();
        }
    }
    running = false;
    Free();
}
