// The command menu: a pop-up of 24 command icons over the tactical map at the point of a right
// click, and the commands behind the icons. A command without a target acts in its handler; a
// command with a target arms a mouse action mode, and the left click on the map runs its start
// handler. Every order leaves as currentCommand through SendCommandForCurrent.
#pragma once

#include "engine/ui/control.h"
#include "engine/ui/regions.h"
#include "engine/util/types.h"
#include "model/objects/command.h"
#include "tactical/command_tables.h"

class String;

// One record per command type, in type order: the type, whether the command is offered, and the
// icon's handler.
struct CommandMenuEntry {
    u16 type;
    u16 enabled;
    ControlHandler handler;
};
extern CommandMenuEntry CommandMenuTable[kMenuCommandCount];
// Action-point costs by command type, in hundredths of a point; for Walk, Run and Crawl the
// percentage applied to a path's cost, for FirstAid the price of one point of health.
extern const i16 CommandApCost[kMenuCommandCount];
// The order being given.
extern Command currentCommand;

// The first step of every handler: the menu closes, a right click cancels the command, the
// end-turn spot is offered, a carried-over command is dropped, and the order is queued.
void SelectCommand(u16 type);

// The icons' handlers (also called directly, all arguments left out). Each answers 0.
int MenuWalk(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuRun(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuCrawl(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuDive(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuHide(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuHandToHand(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuStand(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuCrouch(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuProne(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuLookAround(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuReadOrders(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuExchange(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuAimedShot(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuSnapShot(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuThrowGrenade(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuRally(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuFirstAid(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuRest(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuReadyWeapon(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuLoadWeapon(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuUnjamWeapon(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuCutFree(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuExitMap(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int MenuGroupMove(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);

// The map panel's left click while a target command waits: the command's start handler.
int ArmTargetClick(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
// The map panel's right click while a target command waits: the command is dropped.
int RestoreDefaultClickHandlers(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);

// ---- the pop-up
using CommandMenuCallback = void (*)();
// Called when the menu closes; kept until the next opening.
extern CommandMenuCallback commandMenuCallback;
constexpr i32 kCommandMenuWidth = 224;
constexpr i32 kCommandMenuHeight = 160;

// The module's sprites, panels and names (program start and exit; opening the menu makes them
// when start-up has not).
void CommandMenuStaticInit();
void CommandMenuStaticExit();
// Opens the menu at the pointer; the callback runs when it closes (a command chosen or cancelled).
void OpenCommandMenu(CommandMenuCallback callback);
// The 24 command names from "text\commands.trc".
void LoadCommandNames();
void BuildCommandMenu();
// Background, icons (greyed when not offered) and the highlight frame, on the locked screen.
void DrawCommandMenu();
// The highlighted command's name, in the text stage.
void DrawHoveredCommandName();
// Releases the two pictures; a second call does nothing.
void FreeCommandMenuImages();

int CommandMenuKeyHandler(u32 character, i32 lParam);
int CommandMenuHover(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);
int CommandMenuCancel(Control* = nullptr, u32 = 0, i32 = 0, u32 = 0);

// The menu's state, for the screen and its tests.
struct CommandMenuState {
    i32 clickX;
    i32 clickY;
    i32 originX;
    i32 originY;
    RECT highlight;
    i32 hoveredCommand;
};
const CommandMenuState& GetCommandMenuState();
// The icon panel of a command (null before the module is made).
RectRegion* CommandMenuIconPanel(i32 index);
const String& CommandName(i32 index);
