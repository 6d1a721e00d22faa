// The running operation on the tactical maps: its acts and their progress, the map grid with the
// company's position, the score, the D-Day clock, the results of the stick's eighteen men and
// what carries the tactical state across a save. Stored whole as "save\campaign.sav".
#pragma once

#include "engine/util/types.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/map_grid.h"

class ByteReader;
class ByteWriter;
class LivingObject;

// 6 bytes: what happened on the current map, for its diary page.
struct MissionEvents {
    i8 orderAct = -1; // act last taken on from orders or a letter, -1 none
    i8 movieAct = -1; // act of the last mission-marker movie, -1 none
    u8 playerCasualties = 0;
    u8 germanCasualties = 0;
    u16 eventFlags = 0; // bit 0 Germans on the map, bit 2 neutrals joined, bit 9 event still shown

    static constexpr u32 kSize = 6;
    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

namespace EventFlag {
constexpr u16 kGermansOnMap = 1 << 0;
constexpr u16 kNeutralsJoined = 1 << 2;
constexpr u16 kEventStillShown = 1 << 9;
} // namespace EventFlag

// Campaign fates of a man of the stick.
namespace SoldierFate {
constexpr u32 kOutOfAction = 0;
constexpr u32 kKilled = 1;
constexpr u32 kCaptured = 2;
constexpr u32 kLeftBehind = 3;
constexpr u32 kLanded = 4;
} // namespace SoldierFate

// 13 bytes; the character number is the record's key.
struct CampaignSoldierRecord {
    u32 landingResult = 0;
    u32 fate = 0;
    i8 characterNumber = 0;
    i8 personalScore = 0;
    i8 kills = 0;
    i8 vehicleKills = 0;
    i8 woundedFlag = 0;

    static constexpr u32 kSize = 13;
    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

// 4 bytes.
struct MissionScore {
    u16 points = 0;
    u16 extraPossible = 0;

    static constexpr u32 kSize = 4;
    static constexpr i32 kBasePossible = 110;
    u16 GetPoints() const { return points; }
    i32 GetPossible() const { return extraPossible + kBasePossible; }
    // Adds the points and shares them out as experience among the soldiers of the map's
    // American list (divided by every member of the list).
    void Add(u16 amount);
    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

constexpr i32 kActCodes = 27;         // acts 0..26
constexpr i32 kFirstSecondaryAct = 9; // 0..8 primary acts

class Campaign {
public:
    static constexpr u32 kSize = 356;
    static constexpr const char* kFileName = "save\\campaign.sav";
    // The operation number of a campaign record made by training beyond the ninth practice map.
    static constexpr u32 kNoOperation = 0xFFFFFFFFu;

    Campaign();

    // Logs "  Saving Campaign on map %d" and writes the record; 0, or -1 when the file could
    // not be written whole (the previous file then stays).
    int Save(const char* path = kFileName) const;
    // 0, or -1 when the file is missing, has the wrong size or holds a value out of range (then
    // logged, and the record is left as it was).
    int Load(const char* path = kFileName);

    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
    // Empty when every index of the record is in range, else what is not.
    const char* CheckRanges() const;

    // Points plus the whole hours since the operation's start, as a 16-bit sum.
    i16 GetScore() const;

    // ---- acts ----
    void AssignSecondaryAct(i8 act);
    void StartAct(i8 act);
    void CompleteAct(i8 act);
    bool IsCurrentAct(i8 act) const;
    bool IsActStarted(i8 act) const;
    bool IsActDone(i8 act) const;

    // ---- the stick's results, by character number (an unknown number changes nothing) ----
    void AddSoldierKills(i32 number, i32 n);
    void AddSoldierVehicleKills(i32 number, i32 n);
    void AddSoldierScore(i32 number, i32 n);
    void SetSoldierStatus(i32 number, u32 fate);
    CampaignSoldierRecord* FindSoldierRecord(i32 number);

    // The bleeding between maps for every living object in Limbo.
    void ApplyLimboTransitionDamage();

    MissionEvents events;
    i8 primaryMissionAct = -1;
    i8 assignedAct[2] = {-1, -1};
    i8 secMissionAct[2] = {-1, -1};
    i8 primaryActStatus = 0; // 0 pending, 1 started, -1 done
    i8 secActStatus[2] = {0, 0};
    MapGrid mapGrid;
    MissionScore score;
    DDayTime clock;
    CampaignSoldierRecord soldiers[18];
    u32 missionNumber = 0;
    u8 landingPending = 1;
    i16 savedCurrentPlayerId = -1;
    u8 diaryPageCount = 0;
};

// The running campaign record, none when no operation is under way.
extern Campaign* saveGame;

// The bleeding of one living object off the map while the company changes maps. The combat
// rules install theirs at start-up; without it nothing happens.
extern void (*transitionBleedingRule)(LivingObject* object);
void ApplyTransitionBleeding(LivingObject* object);
