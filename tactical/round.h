// The end of a round, when every unit has had its turn: the ambush timer, the new turn order,
// one shell of a bombardment, the night icon, the ageing of smoke and the return of surrendered
// soldiers once the enemy is gone.
#pragma once

// The round's events in order; called by NextTurn after the clock's 23 seconds.
void EndOfRound();
// Single play with no German left: surrendered or holding American soldiers fight on.
void CheckUnsurrender();
