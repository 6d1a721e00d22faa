/*
 * Keeps what carries over from one mission to the next: acts, score, clock, map position and the
 * results of the soldiers. Write and Read pass the fields in one fixed order, with no names or
 * tags, so both have to change together. Load reads into a copy and takes it over only after
 * CheckRanges accepts it. An act of -1 marks a free slot, and an act's status is 1 once started
 * and -1 once done.
 */
#include "model/scenario/campaign.h"

#include "base/bytes.h"
#include "engine/util/log.h"
#include "model/objects/living_object.h"
#include "model/objects/soldier.h"
#include "model/scenario/limbo.h"
#include "model/scenario/save_file.h"
#include "model/scenario/scenario.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

Campaign* saveGame = nullptr;
// While this is null, ApplyTransitionBleeding does nothing.
void (*transitionBleedingRule)(LivingObject* object) = nullptr;

namespace {

constexpr i32 kMaxDiaryPages = 127;

void LogRefusal(const char* path, const char* reason) {
    const std::string line = std::string("Campaign file ") + path + " refused: " + reason;
    WriteLogLine("loadlog.txt", line.c_str(), 0);
}

bool IsAct(i8 act) {
    return act >= -1 && act < kActCodes;
}

bool IsActStatus(i8 status) {
    return status >= -1 && status <= 1;
}

// Wraps round instead of stopping at the limit: 120 plus 10 gives -126.
i8 AddToByte(i8 value, i32 n) {
    return static_cast<i8>(static_cast<u8>(value + n));
}

} // namespace

void ApplyTransitionBleeding(LivingObject* object) {
    if (transitionBleedingRule != nullptr && object != nullptr) {
        transitionBleedingRule(object);
    }
}

// ---- MissionEvents, CampaignSoldierRecord, MissionScore --------------------------------------

void MissionEvents::Write(ByteWriter& out) const {
    out.I8(orderAct);
    out.I8(movieAct);
    out.U8(playerCasualties);
    out.U8(germanCasualties);
    out.U16(eventFlags);
}

bool MissionEvents::Read(ByteReader& in) {
    // The reads are not checked one by one; the reader is asked once at the end.
    orderAct = in.I8();
    movieAct = in.I8();
    playerCasualties = in.U8();
    germanCasualties = in.U8();
    eventFlags = in.U16();
    return in.Ok();
}

void CampaignSoldierRecord::Write(ByteWriter& out) const {
    out.U32(landingResult);
    out.U32(fate);
    out.I8(characterNumber);
    out.I8(personalScore);
    out.I8(kills);
    out.I8(vehicleKills);
    out.I8(woundedFlag);
}

bool CampaignSoldierRecord::Read(ByteReader& in) {
    landingResult = in.U32();
    fate = in.U32();
    characterNumber = in.I8();
    personalScore = in.I8();
    kills = in.I8();
    vehicleKills = in.I8();
    woundedFlag = in.I8();
    return in.Ok();
}

void MissionScore::Add(u16 amount) {
    // The total is kept in 16 bits and wraps past 65535.
    points = static_cast<u16>(points + amount);
    if (currentScenario == nullptr || currentScenario->usObjectsList.IsEmpty()) {
        return;
    }
    // The empty list was ruled out above, so this cannot divide by zero. The division drops the
    // remainder: 100 points among 7 members give 14 each. Members that are not soldiers count in
    // the divisor but receive nothing.
    const i32 share = static_cast<i32>(amount / currentScenario->usObjectsList.Count());
    for (Object* member : currentScenario->usObjectsList) {
        if (member != nullptr && member->IsSoldier()) {
            static_cast<Soldier*>(member)->experience += share;
        }
    }
}

void MissionScore::Write(ByteWriter& out) const {
    out.U16(points);
    out.U16(extraPossible);
}

bool MissionScore::Read(ByteReader& in) {
    points = in.U16();
    extraPossible = in.U16();
    return in.Ok();
}

// ---- Campaign ---------------------------------------------------------------------------------

Campaign::Campaign() = default;

void Campaign::Write(ByteWriter& out) const {
    events.Write(out);
    out.I8(primaryMissionAct);
    out.I8(assignedAct[0]);
    out.I8(assignedAct[1]);
    out.I8(secMissionAct[0]);
    out.I8(secMissionAct[1]);
    out.I8(primaryActStatus);
    out.I8(secActStatus[0]);
    out.I8(secActStatus[1]);
    mapGrid.Write(out);
    score.Write(out);
    clock.Write(out);
    for (const CampaignSoldierRecord& record : soldiers) {
        record.Write(out);
    }
    out.U32(missionNumber);
    out.U8(landingPending);
    out.I16(savedCurrentPlayerId);
    out.U8(diaryPageCount);
}

// Takes the values as they come; whether they make sense is left to CheckRanges.
bool Campaign::Read(ByteReader& in) {
    events.Read(in);
    primaryMissionAct = in.I8();
    assignedAct[0] = in.I8();
    assignedAct[1] = in.I8();
    secMissionAct[0] = in.I8();
    secMissionAct[1] = in.I8();
    primaryActStatus = in.I8();
    secActStatus[0] = in.I8();
    secActStatus[1] = in.I8();
    mapGrid.Read(in);
    score.Read(in);
    clock.Read(in);
    for (CampaignSoldierRecord& record : soldiers) {
        record.Read(in);
    }
    missionNumber = in.U32();
    landingPending = in.U8();
    savedCurrentPlayerId = in.I16();
    diaryPageCount = in.U8();
    return in.Ok();
}

// Returns the reason for a refusal, or an empty string when the values pass. It is never null, so
// Load can look at the first character directly.
const char* Campaign::CheckRanges() const {
    // kNoOperation lies outside the normal range and is let through as the mark for no operation.
    if (missionNumber >= kOperationCount && missionNumber != kNoOperation) {
        return "operation out of range";
    }
    if (!IsAct(events.orderAct) || !IsAct(events.movieAct) || !IsAct(primaryMissionAct) ||
        !IsAct(assignedAct[0]) || !IsAct(assignedAct[1]) || !IsAct(secMissionAct[0]) ||
        !IsAct(secMissionAct[1])) {
        return "act out of range";
    }
    if (!IsActStatus(primaryActStatus) || !IsActStatus(secActStatus[0]) ||
        !IsActStatus(secActStatus[1])) {
        return "act status out of range";
    }
    if (!mapGrid.HasValidPosition()) {
        return "map position out of range";
    }
    if (clock.seconds < 0 || clock.seconds > 59 || clock.minutes < 0 || clock.minutes > 59 ||
        clock.hours < 0 || clock.hours > 23 || clock.day < 0) {
        return "clock out of range";
    }
    // -1 is allowed next to the valid table indexes.
    if (savedCurrentPlayerId < -1 || savedCurrentPlayerId >= kObjectTableSize) {
        return "current player out of range";
    }
    if (diaryPageCount > kMaxDiaryPages) {
        return "diary page count out of range";
    }
    return "";
}

int Campaign::Save(const char* path) const {
    char line[64];
    std::snprintf(line, sizeof(line), "  Saving Campaign on map %d", mapGrid.CurrentIndex());
    WriteLogLine("eventlog.txt", line, 0);
    ByteWriter out;
    Write(out);
    return SaveWholeFile(path, out.Buffer());
}

// Returns 0 on success and -1 on failure. A file that cannot be opened is not logged here, while
// one of the wrong size or with bad values is.
int Campaign::Load(const char* path) {
    std::vector<u8> bytes;
    const LoadFileResult result = LoadWholeFile(path, kSize, &bytes);
    if (result == LoadFileResult::kNotOpened) {
        return -1;
    }
    if (result != LoadFileResult::kLoaded || bytes.size() != kSize) {
        LogRefusal(path, "not 356 bytes");
        return -1;
    }
    ByteReader in(bytes);
    // The copy starts from the current campaign, so anything the file does not hold keeps its
    // value, and a refused file changes nothing.
    Campaign loaded = *this;
    loaded.Read(in);
    const char* fault = loaded.CheckRanges();
    if (fault[0] != '\0') {
        LogRefusal(path, fault);
        return -1;
    }
    *this = loaded;
    return 0;
}

i16 Campaign::GetScore() const {
    const i64 operation = missionNumber == kNoOperation ? -1 : static_cast<i64>(missionNumber);
    // The sum is cut to 16 bits and returned as signed, so 40000 would come back as -25536.
    return static_cast<i16>(
        static_cast<u16>(score.points + HoursSinceMissionStart(clock, operation)));
}

// ---- acts -------------------------------------------------------------------------------------

void Campaign::AssignSecondaryAct(i8 act) {
    events.orderAct = act;
    // Assigning A, B and then C to empty slots leaves A in the first slot and C in the second,
    // because a full second slot is overwritten. Assigning A again only rewrites the first slot.
    if (assignedAct[0] == -1 || assignedAct[0] == act) {
        assignedAct[0] = act;
        secMissionAct[0] = act;
    } else {
        assignedAct[1] = act;
        secMissionAct[1] = act;
    }
}

void Campaign::StartAct(i8 act) {
    // Acts below kFirstSecondaryAct count as primary, whatever the number.
    if (act < kFirstSecondaryAct) {
        // The slots are searched for the act before a free one is used, so starting an assigned
        // act does not give it a second slot. An act in neither slot takes the first when that is
        // free and otherwise replaces the second.
        primaryActStatus = 1;
    } else if (act == assignedAct[0]) {
        secActStatus[0] = 1;
    } else if (act == assignedAct[1]) {
        secActStatus[1] = 1;
    } else if (assignedAct[0] == -1) {
        assignedAct[0] = act;
        secActStatus[0] = 1;
    } else {
        assignedAct[1] = act;
        secActStatus[1] = 1;
    }
}

void Campaign::CompleteAct(i8 act) {
    if (act < kFirstSecondaryAct) {
        primaryActStatus = -1;
        return;
    }
    // Both slots are searched before a free one is filled. Done in one pass, an act in the second
    // slot would be entered again in an empty first slot.
    for (i32 i = 0; i < 2; ++i) {
        if (secMissionAct[i] == act) {
            secActStatus[i] = -1;
            return;
        }
    }
    // Both in force already: nothing is recorded.
    for (i32 i = 0; i < 2; ++i) {
        // An act that was never assigned is still recorded as done when a slot is free.
        if (secMissionAct[i] == -1) {
            secMissionAct[i] = act;
            secActStatus[i] = -1;
            return;
        }
    }
}

bool Campaign::IsCurrentAct(i8 act) const {
    // Free slots hold -1, so a negative act would otherwise match one of them.
    if (act < 0) {
        return false;
    }
    return act == primaryMissionAct || act == secMissionAct[0] || act == secMissionAct[1];
}

namespace {

// The status of the first of the primary and the two secondary acts that equals act; false when
// none does or the act is negative.
bool ActStatusIs(const Campaign& campaign, i8 act, i8 status) {
    if (act < 0) {
        return false;
    }
    if (act == campaign.primaryMissionAct) {
        return campaign.primaryActStatus == status;
    }
    for (i32 i = 0; i < 2; ++i) {
        if (act == campaign.secMissionAct[i]) {
            return campaign.secActStatus[i] == status;
        }
    }
    return false;
}

} // namespace

bool Campaign::IsActStarted(i8 act) const {
    // An act that is done no longer counts as started, since the one status value holds both.
    return ActStatusIs(*this, act, 1);
}

bool Campaign::IsActDone(i8 act) const {
    return ActStatusIs(*this, act, -1);
}

// ---- the stick's results ----------------------------------------------------------------------

CampaignSoldierRecord* Campaign::FindSoldierRecord(i32 number) {
    for (CampaignSoldierRecord& record : soldiers) {
        if (record.characterNumber == number) {
            return &record;
        }
    }
    return nullptr;
}

void Campaign::AddSoldierKills(i32 number, i32 n) {
    if (CampaignSoldierRecord* record = FindSoldierRecord(number)) {
        record->kills = AddToByte(record->kills, n);
    }
}

void Campaign::AddSoldierVehicleKills(i32 number, i32 n) {
    if (CampaignSoldierRecord* record = FindSoldierRecord(number)) {
        record->vehicleKills = AddToByte(record->vehicleKills, n);
    }
}

void Campaign::AddSoldierScore(i32 number, i32 n) {
    if (CampaignSoldierRecord* record = FindSoldierRecord(number)) {
        // The score is a signed byte like the kill counts and wraps in the same way.
        record->personalScore = AddToByte(record->personalScore, n);
    }
}

void Campaign::SetSoldierStatus(i32 number, u32 fate) {
    if (CampaignSoldierRecord* record = FindSoldierRecord(number)) {
        record->fate = fate;
    }
}

void Campaign::ApplyLimboTransitionDamage() {
    for (Object* member : Limbo) {
        // Empty places and objects that are not alive by type are passed over, which makes the
        // cast below valid.
        if (member != nullptr && member->IsLivingObject()) {
            ApplyTransitionBleeding(static_cast<LivingObject*>(member));
        }
    }
}
