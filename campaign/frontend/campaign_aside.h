// The campaign in play while a two-player game runs. A two-player game makes a Mission and a
// Campaign record of its own; the campaign's stay aside meanwhile, so that the player who left a
// campaign for the main menu finds it again there (Continue, Save) after the two-player game.
#pragma once

// At a two-player start, before its records are made: the campaign's Mission and Campaign are
// kept aside (the first time) or the last two-player game's are deleted (a later start from the
// same room). Both are left empty.
void SetCampaignAsideForTwoPlayerGame();

// Back at the main menu, and at shut-down: the two-player game's records are deleted and the
// campaign's come back, with its mission kind. Nothing happens when nothing was set aside.
void PutCampaignBack();
