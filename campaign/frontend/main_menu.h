// The main menu's runner.
#pragma once

void RunMainMenu();
