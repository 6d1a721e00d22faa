// Exchange, reading orders, first aid and rallying, and the continuation of the actions that are
// paid over several turns (first aid, loading, unjamming, cutting free).
#include "engine/app/display_modes.h"
#include "engine/app/main_system.h"
#include "engine/display/graph_primitive.h"
#include "model/map/cell.h"
#include "model/objects/markers.h"
#include "model/objects/send_command.h"
#include "model/objects/soldier.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "rules/orders/orders.h"
#include "rules/orders/orders_internal.h"
#include "tactical/command_menu.h"
#include "tactical/exchange.h"
#include "tactical/info_bar.h"
#include "tactical/letters.h"
#include "tactical/world.h"

#include <algorithm>

using namespace orders;

// Both pointers start at the real screens. The handlers call them only when they are non-null, so
// a null pointer skips the screen while the posted command and its cost stay the same.
void (*runExchangeScreen)(LivingObject* unit, LivingObject* partner, Cell* ground) = RunExchange;
void (*runLetterScreen)(Object* letter) = RunLetterObject;

namespace {

// Health is stored unsigned but holds signed values, since CommandTakeDamage can take it below
// zero. The casts bring the sign back: a maximum of 100 and a health of -10 give 110 lost points.
// A unit without a damage record has lost nothing.
i32 HealthLost(const LivingObject* unit) {
    if (!unit->damage) {
        return 0;
    }
    return static_cast<i16>(unit->damage->maxHealth) - static_cast<i16>(unit->damage->health);
}

// Reads currentPlayer without a null test, so ExecuteExchange must rule out a missing unit before
// it searches with this test.
bool IsExchangePartner(Soldier* candidate) {
    const LivingObject* unit = currentPlayer;
    return !candidate->IsOutOfAction() &&
           (candidate->attributes.nation == unit->attributes.nation ||
            (candidate->status & LivingStatus::kSurrendered) != 0);
}

// A man who has surrendered counts as a body here although he may still be standing, so his
// letters can be read too.
bool IsBody(Soldier* candidate) {
    return candidate->IsOutOfAction() || (candidate->status & LivingStatus::kSurrendered) != 0;
}

// Sends the shared currentCommand. Other fields a command needs, such as the target id or queued,
// have to be set before this call, because the command leaves at once.
void Post(CommandType type, u16 cost) {
    currentCommand.SetType(type);
    currentCommand.apCost = cost;
    SendCommandForCurrent(&currentCommand);
}

} // namespace

void ExecuteExchange() {
    if (Cancelled()) {
        return;
    }
    LivingObject* unit = currentPlayer;
    Cell* own = CellOf(unit);
    Cell* target = HoveredCell();
    // This test has to come before the partner search, which looks at the unit's nation.
    if (!unit || !own) {
        GiveControlBack();
        return;
    }
    // Over his own cell the unit exchanges with the ground.
    Soldier* partner = target == own ? nullptr : FirstSoldierIn(target, nullptr, IsExchangePartner);
    if (runExchangeScreen) {
        runExchangeScreen(unit, partner, own);
    }
    // The exchange screen is modal, so the map's display mode, palette, key handlers and controls
    // are put back before play goes on.
    SetDisplayMode8();
    if (world) {
        screen8.SetPalette(world->palette);
        world->InstallKeyHandlers();
        world->InstallControls();
    }
    // The fixed price is charged once the screen has closed, whether or not anything changed
    // hands.
    Post(CommandType::Exchange, static_cast<u16>(CommandApCost[11]));
    GiveControlBack();
    if (infoBar && infoBar->IsEnabled()) {
        infoBar->RefreshView();
    }
}

void ExecuteReadOrders() {
    if (Cancelled()) {
        return;
    }
    // The reading is paid for whether or not orders are found.
    Post(CommandType::ReadOrders, static_cast<u16>(CommandApCost[10]));
    Soldier* body = FirstSoldierIn(HoveredCell(), nullptr, IsBody);
    Object* letter = nullptr;
    // Only the first letter in the body's contents is read; further ones are ignored.
    if (body) {
        for (Object* carried : body->contents) {
            if (carried && carried->IsLetter()) {
                letter = carried;
                break;
            }
        }
    }
    if (!letter) {
        GiveControlBack();
        return;
    }
    const i32 number = static_cast<LettersOrders*>(letter)->letterNumber;
    // Letters 8 and 9 also assign a secondary act to the campaign, 13 and 17 in turn. This needs a
    // saveGame and happens before the letter is shown. Other numbers are only displayed.
    if (saveGame && number == 8) {
        saveGame->AssignSecondaryAct(13);
    } else if (saveGame && number == 9) {
        saveGame->AssignSecondaryAct(17);
    }
    if (runLetterScreen) {
        runLetterScreen(letter);
    }
    if (world) {
        world->RestoreAfterModal();
    }
    GiveControlBack();
}

// Treatment is priced by the patient's lost health. If the unit has more points than that, it is
// done at once; otherwise this turn's points are spent and the rest waits in the unit's carry-over
// command for ContinueMultiTurnAction.
void ExecuteFirstAid() {
    if (Cancelled()) {
        return;
    }
    GiveControlBack();
    LivingObject* unit = currentPlayer;
    Soldier* patient = unit ? FirstSoldierIn(HoveredCell(), unit, nullptr) : nullptr;
    if (!patient) {
        return;
    }
    // The cap keeps the product within a signed 16-bit value before it is cast to the command's
    // u16 cost. With a price of 2 per health point, 30 lost points would cost 60.
    const i32 cost = std::min(HealthLost(patient) * CommandApCost[16], 32767);
    const u16 number = static_cast<u16>(patient->GetCharacterNumber());
    const i32 points = unit->attributes.actionPoints;
    currentCommand.SetTargetId(number);
    if (cost < points) {
        Post(CommandType::FirstAid, static_cast<u16>(cost));
        patient->MoraleCheck(1);
        return;
    }
    // With a cost of 60 and 40 points, EndTurn takes the 40 and the carried command keeps 20. A
    // cost equal to the points also comes here and leaves a carried command of cost 0, which is
    // sent on the next continuation.
    Post(CommandType::EndTurn, static_cast<u16>(points));
    Command* carried = new Command();
    carried->SetType(CommandType::FirstAid);
    carried->apCost = static_cast<u16>(cost - points);
    carried->SetTargetId(number);
    unit->SetCarryOverCommand(carried);
    // Only a treatment that spans turns tells the patient that it has begun.
    Command treatment;
    treatment.SetType(CommandType::BeginTreatment);
    SendCommandForObject(&treatment, patient);
}

void ExecuteRally() {
    if (Cancelled()) {
        return;
    }
    GiveControlBack();
    LivingObject* unit = currentPlayer;
    Soldier* comrade = unit ? FirstSoldierIn(HoveredCell(), unit, nullptr) : nullptr;
    if (!comrade) {
        return;
    }
    currentCommand.SetTargetId(comrade->GetId());
    Post(CommandType::Rally, static_cast<u16>(CommandApCost[15]));
    // The sum of three ratings is the chance in percent: a strength of 60 succeeds on draws below
    // 60. The rally has already been posted, so a failure costs the same points.
    const u16 strength = static_cast<u16>(unit->attributes.rating1 + unit->attributes.rating2 +
                                          unit->attributes.rating5);
    if (static_cast<i32>(mainSystem.Random(100)) >= strength) {
        return;
    }
    Command morale;
    morale.SetType(CommandType::Morale);
    morale.queued = 0;
    // The target id field carries the morale gain here, which CommandMorale reads as its 16-bit
    // amount. A strength of 60 adds 30.
    morale.SetTargetId(static_cast<u16>(strength / 2));
    SendCommandForObject(&morale, comrade);
    // StartThink clears the pinned and surrendered bits and resets the comrade's think routine.
    Command restore;
    restore.SetType(CommandType::StartThink);
    restore.queued = 0;
    SendCommandForObject(&restore, comrade);
}

// Pays off the unit's carried command turn by turn. With 60 remaining and 40 points a turn, the
// first call ends the turn for 40 and leaves 20; the next call sends the real command with cost
// 20.
void ContinueMultiTurnAction() {
    LivingObject* unit = currentPlayer;
    Command* carried = unit ? unit->GetCarryOverCommand() : nullptr;
    if (!carried) {
        return;
    }
    const i32 remaining = carried->apCost;
    const i32 points = unit->attributes.actionPoints;
    if (remaining <= points) {
        // Sent before the slot is cleared, because carried points at the very record the unit
        // holds.
        SendCommandForCurrent(carried);
        unit->SetCarryOverCommand(nullptr);
        if (world) {
            world->SetActionIcon(-1);
        }
        return;
    }
    carried->apCost = static_cast<u16>(remaining - points);
    currentCommand.queued = 1;
    Post(CommandType::EndTurn, static_cast<u16>(points));
}
