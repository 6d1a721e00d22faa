/*
 * Runs the events between two passes of the turn queue, all on currentScenario, and does nothing
 * without one. EndOfRound refills the turn queue that NextTurn has just found empty, and NextTurn
 * pops from it again as soon as the call returns. Smoke ages once per round here and is deleted
 * when it has run out. CheckUnsurrender comes last and sends its orders through the relay's
 * command path, so soldiers who had given up start thinking again.
 */
#include "tactical/round.h"

#include "engine/app/options.h"
#include "engine/util/log.h"
#include "model/objects/command.h"
#include "model/objects/living_object.h"
#include "model/objects/send_command.h"
#include "model/objects/smoke.h"
#include "model/scenario/campaign.h"
#include "model/scenario/ddaytime.h"
#include "model/scenario/scenario.h"
#include "net/relay/net_link.h"
#include "platform/win32.h"
#include "tactical/turn.h"
#include "rules/turn/turn_rules.h"
#include "tactical/command_tables.h"
#include "tactical/world.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The ambush's scenario file: the last part of the stored name, under the scenario directory.
std::string AmbushFilePath(const char* stored) {
    // Keeps what follows the last slash of either kind: "maps\day1\amb.scn" gives "amb.scn", and a
    // name without a slash stays whole. Without gamePath the result is the relative path
    // "scn\amb.scn".
    const char* name = stored;
    for (const char* p = stored; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            name = p + 1;
        }
    }
    if (!gamePath) {
        return std::string("scn\\") + name;
    }
    return gamePath->Get(name, kPathScn).Text();
}

void RunAmbushTimer(Scenario* scenario) {
    if (!scenario->ambushMission || !saveGame) {
        return;
    }
    // With an ambushDelay of 30 the call returns at 29 minutes and goes on at 30. The elapsed time
    // is logged before that test, so the log gets a line each round, even after the ambush has
    // sprung.
    const i32 minutes = DDayTimeDiffMinutes(saveGame->clock, scenario->missionStart);
    char line[320];
    std::snprintf(line, sizeof line, "    %d minutes have passed in ambush mission", minutes);
    WriteLogLine("eventlog.txt", line);
    if (minutes < static_cast<i32>(scenario->ambushDelay) || scenario->ambushSprung) {
        return;
    }
    WriteLogLine("eventlog.txt", scenario->scenarioFile);
    const std::string path = AmbushFilePath(scenario->scenarioFile);
    FILE* file = crt::fopen(path.c_str(), "rb");
    // A failed open returns with ambushSprung still 0, so the next round tries again.
    if (!file) {
        std::snprintf(line, sizeof line, "Failed to open ambush scenario file %s", path.c_str());
        WriteLogLine("errorlog.txt", line);
        return;
    }
    WriteLogLine("eventlog.txt", "!!! Springing Ambush !!!");
    scenario->CreateAmbushSoldiers(file);
    std::fclose(file);
    scenario->ambushSprung = 1;
}

void AgeSmoke(Scenario* scenario) {
    // Spent smoke is collected first, because taking it out of smokeSet inside the loop would
    // change the set being walked.
    std::vector<Smoke*> gone;
    for (Smoke* smoke : scenario->smokeSet) {
        if (!smoke->Age()) {
            gone.push_back(smoke);
        }
    }
    for (Smoke* smoke : gone) {
        scenario->smokeSet.Remove(smoke);
        scenario->activeObjectsList.Remove(smoke);
        // The table slot is cleared only while it still points at this smoke, so another object
        // under the same id keeps its entry. The delete comes last, once the lists have let go of
        // the pointer.
        if (scenario->GetObject(smoke->GetId()) == smoke) {
            scenario->objectTable[smoke->GetId()] = nullptr;
        }
        scenario->DropFromLists(smoke);
        delete smoke;
    }
}

} // namespace

void EndOfRound() {
    Scenario* scenario = currentScenario;
    if (!scenario) {
        return;
    }
    RunAmbushTimer(scenario);
    RebuildTurnOrder();
    BombardOnce();
    if (world) {
        world->UpdateNightIcon();
    }
    AgeSmoke(scenario);
    CheckUnsurrender();
}

void CheckUnsurrender() {
    Scenario* scenario = currentScenario;
    if (!scenario || IsTwoPlayerGame() || !scenario->germanObjectsList.IsEmpty()) {
        return;
    }
    // A copy: the StartThink orders run at once and may change the set.
    const std::vector<LivingObject*> members = scenario->livingObjectsList.items;
    for (LivingObject* member : members) {
        if (!member->IsSoldier() || !member->IsUS() ||
            !scenario->livingObjectsList.Contains(member)) {
            continue;
        }
        const bool surrendered = (member->status & LivingStatus::kSurrendered) != 0;
        if (surrendered) {
            char line[96];
            std::snprintf(line, sizeof line, "Soldier # %d (object %d) unsurrendered",
                          member->GetCharacterNumber(), member->GetId());
            WriteLogLine("eventlog.txt", line);
            // A surrendered soldier returns to the American list and leaves the ground objects
            // before his order goes out. One who was merely holding keeps his lists and just gets
            // the order.
            scenario->usObjectsList.Add(member);
            scenario->tmapObjectsList.Detach(member);
        }
        if (surrendered || member->IsHolding()) {
            Command startThink;
            startThink.SetType(CommandType::StartThink);
            startThink.queued = 0;
            SendCommandForObject(&startThink, member);
        }
    }
}
