// Program entry, start-up and shut-down, and the global objects they bring to life.
#pragma once

#include "engine/app/sound.h"
#include "engine/display/gpk.h"
#include "platform/win32.h"

class Mission;
class Campaign;

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

void CreateMainWindow();
int GameMain();
void InitGame();
// Fills the tactical screen's front-end table with the campaign's screens and saved games
// (InitGame does it; a test that runs the tactical screen without starting the game calls it).
void InstallFrontEnd();
void LoadGameResources();
// Fills the relay's table netLink from the network object (WinMain does it).
void InstallNetLink();
// Both run once only; a second call does nothing.
void ShutdownSystems();
void FreeGame();
// The close button, whatever screen runs: shuts down through the normal path and ends the
// process with 0.
[[noreturn]] void CloseGame();

extern Mission* currentMission;
extern Campaign* saveGame;
