// The main menu: nine entries over a full-screen still, the first screen of the game and the one
// every finished game returns to. It is rebuilt each time its runner is called.
#pragma once

#include "engine/display/animation.h"
#include "engine/display/gef.h"
#include "engine/ui/form.h"
#include "engine/ui/regions.h"
#include "engine/util/gstring.h"
#include "engine/util/types.h"

constexpr i32 kMainMenuEntries = 9;

// An entry's action: the handler's word, ignored; always 0.
typedef int (*MainMenuAction)(u32 wParam);

extern GForm* mainMenuForm;
extern RectRegion* mainMenuEntries[kMainMenuEntries];
extern MainMenuAction mainMenuActions[kMainMenuEntries];
extern String mainMenuLabels[kMainMenuEntries];
extern String mainMenuDisclaimer;
// The highlighted entry or -1; 0 at program start and kept across visits of the menu.
extern i32 mainMenuSelection;
extern u8 mainMenuDone;
extern String mainMenuVersion;
// The two stars beside the highlighted entry, on one image sequence.
extern Gef* mainMenuStarImage;
extern Animation mainMenuStars[2];
// Menu frames drawn since program start; the disclaimer shows for the first 300.
extern i32 disclaimerFrames;

void RunMainMenu();

namespace MainMenu {
void Build();
// A Mission in memory, or the working saved game that Section of "save\save.ini" names.
bool SaveExists();
int OnNewCampaign(u32 wParam);
int OnContinue(u32 wParam);
int OnLoad(u32 wParam);
int OnSave(u32 wParam);
int OnTwoPlayer(u32 wParam);
int OnOptions(u32 wParam);
int OnEncyclopedia(u32 wParam);
int OnCredits(u32 wParam);
int OnQuit(u32 wParam);
// The form's key-up: Enter, Esc, Up, Down (and Print Screen).
int OnKeyUp(Control* control, u32 wParam, i32 lParam, u32 data);
// Entry i's hover: the highlight to i.
template <int I> int HoverEntry(Control* control, u32 wParam, i32 lParam, u32 data);
// Off every entry: no highlight.
int HoverNone(Control* control, u32 wParam, i32 lParam, u32 data);
// Frees what Build made.
void Free();
// One frame of the menu (the form, the stars, the texts, the pointer) onto its surface.
void DrawFrame();
} // namespace MainMenu
