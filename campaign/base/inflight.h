// The drop flight: after the launch the dice decide on which campaign map the aircraft drops the
// stick, whether each supply bag arrives and how each of the eighteen men lands; a chain of clips
// shows every man's jump in order, and a summary of all eighteen outcomes leads into the mission.
// Two codes typed on the summary either replay the whole flight or land every man safely.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/scenario/mission.h"

class Inventory;

// Landing outcomes the flight draws (the landing on the first map reads them).
namespace LandingOutcome {
constexpr i32 kPlaneHit = -1; // did not jump: the aircraft was hit
constexpr i32 kLost = 0;
constexpr i32 kChuteFailed = 1;
constexpr i32 kSafe = 2;
constexpr i32 kInjured = 3;
constexpr i32 kTree = 4;
constexpr i32 kUnderFire = 5;
constexpr i32 kHit = 6;
constexpr i32 kReturnedFire = 7;
constexpr i32 kShotGerman = 8;
constexpr i32 kOtherMap = 10;
} // namespace LandingOutcome

// The pair of jump codes of a man: a picks his clips, b his summary text.
struct JumpCodes {
    i32 a = -1;
    i32 b = -1;
};

// What an outcome gives a man: his jump codes and his campaign record's first word and status
// (-1: the status is left as it is).
struct OutcomeCodes {
    i32 outcome;
    JumpCodes codes;
    u32 landingResult;
    i32 fate;
};
// The outcome's row; null for a value that is no outcome.
const OutcomeCodes* OutcomeCodesOf(i32 outcome);

// One landing table: the bump given to a heavily laden man's middling rolls, the value a roll
// past 99 becomes, and the outcome of each band of rolls.
struct LandingBand {
    i32 last; // the band's highest roll
    i32 outcome;
};
struct LandingTable {
    i32 bumpLimit;
    i32 bump;
    i32 clamp;
    i32 bandCount;
    LandingBand bands[9];
};
enum LandingTableId : i32 { kTableA = 0, kTableB = 1, kTableC = 2 };
extern const LandingTable kLandingTables[3];
// The outcome of a roll 0..99 in the table.
i32 LandingTableOutcome(const LandingTable& table, i32 roll);

// Per operation 0..8: the target grid position and the accuracy (percent) of the drop.
extern const i32 kDropTargetColumn[9];
extern const i32 kDropTargetRow[9];
extern const i32 kDropAccuracy[9];
// The drift bonus of each flight kind.
extern const i32 kFlightDrift[3];
// Maps split by a river, on which no drop lands, and the hot landing zones.
extern const u16 kRiverMaps[33];
extern const u16 kHotLandingZones[44];
bool IsRiverMap(i32 map);
bool IsHotLandingZone(i32 map);
// (number of misdrops, range of the first misdropped jump position), one row drawn of ten.
struct MisdropRow {
    i32 count;
    i32 firstRange;
};
extern const MisdropRow kMisdropsKind0[10];
extern const MisdropRow kMisdropsOther[10];

// A man's load: the weight of his firearms, and his heavy load (the weight of those above 4,
// plus twice what the whole load has above 7).
struct JumpLoad {
    i32 load = 0;
    i32 heavy = 0;
};
JumpLoad JumpLoadOf(const Inventory& kit);

// The state of one flight.
struct InflightState {
    i32 flightKind = 0;
    i32 planeHitCount = 0;
    i32 misdropsLeft = 0;
    i32 firstMisdrop = 0;
    i32 planeHitPosition = 0;
    i32 landedCount = 0; // every outcome but -1: the misdrop window counts these
    i32 safeCount = 0;   // outcomes 2, 5, 7 and 8: the aircraft is hit after four of these
    i32 windowLow = 0;
    i32 windowHigh = 0;
    u8 skip = 0; // every clip left is skipped
    u8 done = 0;
    u8 hotZone = 0;
    u8 contact = 0; // a man of this flight has landed with enemy contact
    u8 hover = 0;   // the summary's continue button
    JumpCodes codes[kStickSize];
    String lines[kStickSize]; // rank, a space and last name; at most 79 characters
    char typed[25] = {};      // at most 24 characters
    i32 landingMap = -1;
};
extern InflightState inflight;
// The two codes of the summary ("text\quillmar.trc"): 0 flies again, 1 lands every man safely.
// An empty code never matches.
extern String inflightCodes[2];

// Plays one clip instead of the video player when set (none in the game): the clip's file name,
// its caption (empty for none) and its place on the screen.
extern void (*inflightMoviePlayer)(const char* clip, const char* caption, i32 x, i32 y);

// The captions, the summary's texts and the codes of the flight.
void LoadInflightTexts();
// The runner: a new Campaign for the operation, the landing map, the dice, the clips and the
// summary, which leads into the mission.
void RunInflight();
// The landing map: the flight kind, the drop on the target or at random (never on a river map),
// the hot-zone flag and the stick rewritten in seat order.
void ChooseLandingMap();
// The bags, the protected window of landings, the misdrops and each man's outcome, written to
// his slot and his campaign record.
void SimulateJump();
// The clips of the flight and of every man in jump order, and the summary lines.
void RunJumpNarrative();
void RunInflightSummary();
// One clip of "movies\" on the 16-bit screen at (x, y) with its caption centred at (320, 450),
// unless the skip flag is set; Esc, Space or a left click skip it and every clip after it.
void PlayInflightMovie(const char* clip, const char* caption, i32 x = 0, i32 y = 60);
// The summary's WM_CHAR: the typed text, compared with the two codes after every key.
int InflightTypedTextKey(u32 character, i32 lParam);
