/*
 * Runs a modal chooser of fourteen slots whose labels are read from disk when the screen is built.
 * The engine's callbacks are plain functions, so they reach the screen through the global
 * loadSaveScreen and do nothing while it is null. They change hover, selected, editing and done;
 * Run redraws from these fields and leaves its loop once done is set. SelectSlot opens a label
 * box, Accept turns the selection into path and header, and Cancel and Escape can drop it again.
 * The caller must take the label from the screen before destroying it.
 */
#include "campaign/saves/load_save_screen.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/display/gfont.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/mouse_cursor.h"
#include "engine/display/sprite.h"
#include "engine/ui/event_handlers.h"
#include "engine/util/input_state.h"
#include "tactical/info_bar_common.h"
#include "engine/app/screenshot.h"

#include <cstdio>
#include <cstring>

LoadSaveScr* loadSaveScreen = nullptr;

namespace {

// Indexed by kind, which is mode / 2. Kind 0 has a subfolder for a slot, such as save\game\save3\,
// while kinds 1 to 5 keep numbered files, such as save\qm\3.sav.
const char* const kFolders[6] = {"save\\game\\",   "save\\barracks\\", "save\\qm\\",
                                 "save\\armory\\", "save\\assembly\\", "save\\airfield\\"};

// Two columns of seven: slots 0..6 on the left, 7..13 on the right. The position in this table is
// the slot number used everywhere else.
constexpr RECT kSlotRects[kLoadSaveSlots] = {
    {28, 119, 301, 145},  {28, 163, 301, 189},  {28, 207, 301, 233},  {28, 251, 301, 277},
    {28, 296, 301, 322},  {28, 341, 301, 367},  {28, 387, 301, 413},  {340, 119, 612, 145},
    {340, 163, 612, 189}, {340, 207, 612, 233}, {340, 251, 612, 277}, {340, 296, 612, 322},
    {340, 341, 612, 367}, {340, 387, 612, 413},
};
constexpr RECT kYesRect = {511, 427, 545, 461};
constexpr RECT kNoRect = {583, 427, 617, 461};

GFont* SlotFont() {
    return BarFont(kFontTimes, 2, 1);
}

// With no slot selected, a released key other than Print Screen ends the screen, and Run returns
// -1 because selected still holds it. With a slot selected the form ignores other keys.
int FormKeyUp(Control*, u32 wParam, i32, u32) {
    LoadSaveScr* screen = loadSaveScreen;
    if (!screen) {
        return 0;
    }
    if (wParam == VK_SNAPSHOT) {
        screen->Screenshot();
    } else if (screen->selected == -1) {
        screen->done = 1;
    }
    return 0;
}

// 255 matches neither button, so moving over the bare form puts both back to their plain sprites.
int FormMouseMove(Control*, u32, i32, u32) {
    if (loadSaveScreen) {
        loadSaveScreen->hover = 255;
    }
    return 0;
}

// 14 and 15 are the numbers just past the last slot, 13; Draw compares hover with them.
int YesMouseMove(Control*, u32, i32, u32) {
    if (loadSaveScreen) {
        loadSaveScreen->hover = 14;
    }
    return 0;
}

int NoMouseMove(Control*, u32, i32, u32) {
    if (loadSaveScreen) {
        loadSaveScreen->hover = 15;
    }
    return 0;
}

// The constructor stored the slot number in userData, which lets one handler serve all the boxes.
int SlotClick(Control* control, u32, i32, u32) {
    if (loadSaveScreen) {
        loadSaveScreen->SelectSlot(static_cast<i32>(control->userData));
    }
    return 0;
}

void YesClick(GButton*) {
    if (loadSaveScreen) {
        loadSaveScreen->Accept(false);
    }
}

void NoClick(GButton*) {
    if (loadSaveScreen) {
        loadSaveScreen->Cancel();
    }
}

// Enter in a box accepts like the yes button, but passes true so that the box's editing flag is
// cleared too.
void SlotEnter(GEditBox*) {
    if (loadSaveScreen) {
        loadSaveScreen->Accept(true);
    }
}

void SlotEscape(GEditBox*) {
    if (loadSaveScreen) {
        loadSaveScreen->Escape();
    }
}

// The label of a kind-0 slot: Description of its "save.ini".
String GameSlotLabel(i32 slot) {
    char path[64];
    std::snprintf(path, sizeof(path), "%ssave%d\\save.ini", kFolders[0], slot);
    char label[kLabelMost + 1] = {};
    // A missing file or key yields the default passed here, not an error. A longer value is cut to
    // 29 characters plus the closing zero.
    GetPrivateProfileStringA("SaveGame", "Description", "", label, sizeof(label), path);
    label[kLabelMost] = 0;
    return String(label);
}

// The label of a screen save: the description in the first 63 bytes of its file.
String ScreenSlotLabel(i32 kind, i32 slot) {
    char path[64];
    std::snprintf(path, sizeof(path), "%s%d.sav", kFolders[kind], slot);
    FILE* file = crt::fopen(path, "rb");
    if (!file) {
        return String("");
    }
    u8 bytes[SaveGameHeader::kSize] = {};
    const size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    // A file shorter than the header is treated like a missing one, so a part-read header is never
    // parsed.
    if (got != sizeof(bytes)) {
        return String("");
    }
    ByteReader in(bytes, sizeof(bytes));
    SaveGameHeader header;
    header.Read(in);
    header.description[sizeof(header.description) - 1] = 0;
    char label[kLabelMost + 1] = {};
    // At most 29 bytes go into a zeroed buffer of 30, so the label always ends in a zero.
    std::memcpy(label, header.description, strnlen(header.description, kLabelMost));
    return String(label);
}

} // namespace

// A kind outside 0..5 falls back to the game folder, so the result is never null.
const char* LoadSaveFolder(i32 kind) {
    return kind >= 0 && kind < 6 ? kFolders[kind] : kFolders[0];
}

int SlotEditBox::HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) {
    if (enabled && editing && msg == WM_KEYUP && wParam == VK_SNAPSHOT) {
        if (loadSaveScreen) {
            loadSaveScreen->Screenshot();
        }
        return 0;
    }
    // At 29 characters further printable ones are swallowed. Codes below 32, such as backspace (8)
    // and Enter (13), still pass to the base class, so a full label can be shortened or accepted.
    if (enabled && editing && msg == WM_CHAR && wParam >= 32 && wParam <= 255 &&
        text.Length() >= kLabelMost) {
        return 0;
    }
    return LSGEditBox::HandleMessage(msg, wParam, lParam);
}

LoadSaveScr::LoadSaveScr(i32 screenMode) {
    loadSaveScreen = this;
    // A mode outside 0..11 becomes 0. The kind follows by halving: mode 5 is kind 2 in its saving
    // form, and mode 4 is the same kind for loading.
    mode = static_cast<u8>(screenMode >= 0 && screenMode < kLoadSaveModes ? screenMode : 0);
    const i32 kind = mode / 2;
    GGraphPrimitive* target = EnterTrueColour();
    SetSurface(target);
    // Whoever had handlers installs them again afterwards.
    eventHandlers.Clear();
    ShowDefaultPointerOn(target);
    SetRect(0, 0, 639, 479);
    SetImageRect(0, 0, 639, 479);
    SetViewOrigin(0, 0);
    SetHandler(WM_KEYUP, FormKeyUp);
    SetHandler(WM_MOUSEMOVE, FormMouseMove);
    LoadBackground(InfoBarPath("loadsave.gef", kPathStills));

    title = LoadTextEntry("text\\loadsave.trc", mode);
    for (i32 i = 0; i < kLoadSaveSlots; ++i) {
        SlotEditBox& box = slots[i];
        box.SetSurface(target);
        box.SetOption(0);
        box.SetFont(SlotFont());
        box.onEnter = SlotEnter;
        box.onEscape = SlotEscape;
        box.editing = 0;
        AddControl(&box);
        // Labels are read once, here. Work that changes the slots on disk has to be finished
        // before the screen is constructed.
        box.SetText(kind == 0 ? GameSlotLabel(i) : ScreenSlotLabel(kind, i));
        box.SetRect(kSlotRects[i]);
        box.SetUserData(static_cast<u32>(i));
        box.SetHandler(WM_LBUTTONUP, SlotClick);
    }

    for (GButton* button : {&yes, &no}) {
        const bool isYes = button == &yes;
        button->SetSurface(target);
        button->SetRect(isYes ? kYesRect : kNoRect);
        button->LoadSprites(InfoBarPath(isYes ? "dlgyes.gpk" : "dlgno.gpk", kPathStills));
        button->onClick = isYes ? YesClick : NoClick;
        button->SetHandler(WM_MOUSEMOVE, isYes ? YesMouseMove : NoMouseMove);
        AddControl(button);
    }
}

// The active control may be this form or one of its boxes. The pointer is cleared first, or the
// input code would be left with the address of a destroyed object.
LoadSaveScr::~LoadSaveScr() {
    if (inputState.activeControl == this) {
        inputState.activeControl = nullptr;
    }
    for (SlotEditBox& box : slots) {
        if (inputState.activeControl == &box) {
            inputState.activeControl = nullptr;
        }
    }
    // The controls are members, destroyed before the GForm base. Emptying the list now keeps the
    // base from seeing dead children.
    children.Clear();
    // Another screen may have taken over the global since; its pointer must survive.
    if (loadSaveScreen == this) {
        loadSaveScreen = nullptr;
    }
}

i32 LoadSaveScr::Run() {
    loadSaveScreen = this;
    Activate();
    done = 0;
    selected = -1;
    ShowDefaultPointerOn(surface);
    while (!done) {
        // Drawing is skipped while the program is inactive or has no usable surface, but events
        // are still handled below, so the loop can wake up or end.
        if (mainSystem.active && surface && surface->width > 0) {
            surface->Lock();
            Draw();
            surface->Unlock();
            DrawSlots();
            FlipWithPointer(surface);
        }
        mainSystem.DoEvent();
    }
    inputState.activeControl = nullptr;
    return selected;
}

void LoadSaveScr::SelectSlot(i32 slot) {
    selected = static_cast<i8>(slot >= 0 && slot < kLoadSaveSlots ? slot : -1);
    // Closing all the boxes first keeps at most one of them open for typing.
    for (SlotEditBox& box : slots) {
        box.editing = 0;
    }
    if (selected != -1) {
        slots[selected].BeginEdit();
        // BeginEdit is called for loading as well. The screen's own editing flag follows saveFlag,
        // so the caller must set saveFlag before Run.
        if (saveFlag) {
            editing = 1;
        }
    }
}

// Done is set even with no slot selected; yes then works like a cancel, since Run returns -1.
void LoadSaveScr::Accept(bool fromEnter) {
    done = 1;
    if (selected != -1) {
        path = LoadSaveFolder(mode / 2);
        path += String(std::to_string(selected).c_str());
        path += ".sav";
        header.version = kScreenSaveVersion;
        header.six = 0;
        header.objectCount = 0;
        header.exitDirection = 0;
        header.ambush = 0;
        header.ambushDelay = 0;
        header.missionStartMinutes = 0;
        // strncpy writes no closing zero when the label fills its 29 characters, so the field is
        // zeroed beforehand.
        std::memset(header.description, 0, sizeof(header.description));
        std::strncpy(header.description, slots[selected].text.Text(), kLabelMost);
        if (fromEnter) {
            slots[selected].editing = 0;
        }
    }
}

void LoadSaveScr::Cancel() {
    done = 1;
    selected = -1;
}

// While a label is being typed for a save, Esc only drops the selection and the screen stays open.
// When loading, editing stays 0, so the first Esc closes the screen with -1.
void LoadSaveScr::Escape() {
    if (selected != -1) {
        slots[selected].editing = 0;
    }
    if (editing) {
        editing = 0;
        SelectSlot(-1);
    } else {
        done = 1;
        selected = -1;
    }
}

void LoadSaveScr::Screenshot() {
    TakeScreenshot(surface);
}

void LoadSaveScr::Draw() {
    GForm::Draw();
    // Sprite 1 is shown under the mouse, sprite 0 otherwise; a sprite that is missing is skipped.
    if (Sprite* sprite = yes.sprites->GetSprite(hover == 14 ? 1 : 0)) {
        sprite->Draw();
    }
    if (Sprite* sprite = no.sprites->GetSprite(hover == 15 ? 1 : 0)) {
        sprite->Draw();
    }
    if (selected != -1) {
        surface->SetColorRgb(255, 255, 0);
        surface->Rectangle(slots[selected].GetRect());
    }
}

void LoadSaveScr::DrawSlots() {
    surface->SetColorRgb(220, 220, 220);
    surface->DrawText(BarFont(kFontTimes, 3, 1), 319, 53, title.Text(), 2);
    for (i32 i = 0; i < kLoadSaveSlots; ++i) {
        // The grey of the title marks the label being typed, and yellow marks the rest. When
        // loading no label turns grey, so the chosen slot is told by its frame alone.
        const bool typing = i == selected && saveFlag && editing;
        if (typing) {
            surface->SetColorRgb(220, 220, 220);
        } else {
            surface->SetColorRgb(220, 220, 0);
        }
        surface->DrawText(SlotFont(), slots[i].left + 10, slots[i].top + 7, slots[i].text.Text(),
                          0);
    }
}
