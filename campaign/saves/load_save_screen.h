// The load/save screen: the one slot chooser of every load and save. Fourteen slots with their
// labels, yes and no, and a title. The caller makes it with a mode (kind x 2, + 1 to save), sets
// its save flag, runs it and gets back the chosen slot 0..13 or -1; the screen reads only the
// slot labels and writes no file. On accept it also builds the chosen slot's file path and fills
// the header the screen saves write.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/form.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/scenario/scenario.h"

class GSpriteComponents;

constexpr i32 kLoadSaveSlots = 14;
constexpr i32 kLoadSaveModes = 12;
// The longest label: "save.ini" is read back in 30 bytes.
constexpr u32 kLabelMost = 29;
constexpr u32 kScreenSaveVersion = 4096;

// The slot folder of a kind 0..5, with its backslash ("save\game\", "save\barracks\", ...).
const char* LoadSaveFolder(i32 kind);

// A slot's label box: the load/save box with the label's length limit; Print Screen takes a
// screenshot even while a label is typed.
class SlotEditBox : public LSGEditBox {
public:
    int HandleMessage(u32 msg, WPARAM wParam, LPARAM lParam) override;
};

class LoadSaveScr : public GForm {
public:
    explicit LoadSaveScr(i32 mode);
    ~LoadSaveScr() override;

    // The modal loop: the chosen slot 0..13, or -1 when cancelled.
    i32 Run();
    // Chooses a slot (-1 none): the box's label is typed from now on; in save mode the screen
    // knows a label is being typed.
    void SelectSlot(i32 slot);
    // The background, the yes and no sprites and the frame of the chosen slot (surface locked).
    void Draw() override;
    // The title and the labels (surface unlocked).
    void DrawSlots();

    // What the buttons and the boxes' callbacks do.
    void Accept(bool fromEnter);
    void Cancel();
    void Escape();
    void Screenshot();

    u8 hover = 255; // 14 over yes, 15 over no
    u8 editing = 0;
    u8 done = 0;
    i8 selected = -1;
    String title;
    String path;
    SlotEditBox slots[kLoadSaveSlots];
    SaveGameHeader header;
    GButton yes;
    GButton no;
    u8 mode = 0;
    u8 saveFlag = 0;
};

extern LoadSaveScr* loadSaveScreen;
