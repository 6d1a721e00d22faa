/*
 * Covers what a soldier is and carries: setup from a soldier file, ratings, kit, name, map exits
 * and the saved record. Questions about kit are answered by walking contents each time, so no
 * counter has to be kept in step. The weapon in hand sets weaponClass, which later selects the row
 * of the animation table. Save and Load must agree field by field, and Load leaves the held weapon
 * as a pair of ids in targetFixups.
 */
#include "model/objects/soldier.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/util/log.h"
#include "engine/app/options.h"
#include "engine/display/gpk.h"
#include "engine/util/gstring.h"
#include "model/map/cell.h"
#include "model/objects/items.h"
#include "model/objects/living_rules.h"
#include "model/objects/send_command.h"
#include "model/scenario/campaign.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_host.h"

#include <cstdio>
#include <cstring>

Soldier::Soldier() = default;

// The record supplies the model and the attributes; characterNumber and experience keep their
// default of 0 here.
Soldier::Soldier(const SoldierRecord& record) {
    SetModel(static_cast<i8>(record.ClassCode() & 0xFF));
    attributes.InitFromSoldierRecord(record);
    playerControlled = 0;
    keepMoving = 0;
    weaponClass = 0;
    facing = static_cast<u8>(mainSystem.Random(8));
    posture = static_cast<u8>(mainSystem.Random(3));
}

Soldier::~Soldier() {
    delete carryOverCommand;
    carryOverCommand = nullptr;
}

// Codes above 4 move down by one before the match, so 0 gives model 0, 8 gives model 1 (8 - 1 = 7)
// and 9 gives model 2. Another code leaves model unchanged, which for a new soldier is 0 and makes
// IsUS true.
void Soldier::SetModel(i8 classCode) {
    i32 code = classCode;
    if (code > 4) {
        code -= 1;
    }
    if (code == 0) {
        model = 0;
    } else if (code == 7) {
        model = 1;
    } else if (code == 8) {
        model = 2;
    }
}

// The class follows the weapon's type by range: 0-6, 7-10, 11-22, 23-26 and 27-29 give classes 1
// to 5, so type 12 is class 3. Null, a non-weapon or a type outside those ranges gives 0. Writing
// weaponInHand directly would leave AnimationEntry on the old class.
void Soldier::SetWeaponInHand(Object* object) {
    weaponInHand = object;
    weaponClass = 0;
    if (!object || !object->IsWeapon()) {
        return;
    }
    const i32 type = static_cast<Weapon*>(object)->type;
    if (type < 0) {
        return;
    }
    if (type < 7) {
        weaponClass = 1;
    } else if (type < 11) {
        weaponClass = 2;
    } else if (type < 23) {
        weaponClass = 3;
    } else if (type < 27) {
        weaponClass = 4;
    } else if (type < 30) {
        weaponClass = 5;
    }
}

i16 Soldier::GetRating1() const {
    return static_cast<i16>(attributes.rating1 + GetExperience() / 5);
}
i16 Soldier::GetRating2() const {
    return static_cast<i16>(attributes.rating2 + GetExperience() / 10);
}
i16 Soldier::GetRating5() const {
    return static_cast<i16>(attributes.rating5 + GetExperience() / 10);
}

// Experience grows with the campaign clock and only the stored part is saved. Ten hours with 12
// stored points make 10 / 3 + 12 = 15, which adds 3 to rating 1 and 1 to ratings 2 and 5.
i32 Soldier::GetExperience() const {
    i32 hours = 0;
    if (saveGame) {
        hours = HoursSinceMissionStart(saveGame->clock);
    }
    return hours / 3 + experience;
}

u8 Soldier::CountClips(u8 type) const {
    u8 n = 0;
    for (Object* o : contents) {
        if (o->IsAmmunitionClip() &&
            static_cast<AmmunitionClip*>(o)->clipType == static_cast<i8>(type)) {
            ++n;
        }
    }
    return n;
}

i8 Soldier::CountWeapons() const {
    i8 n = 0;
    for (Object* o : contents) {
        if (o->IsWeapon()) {
            ++n;
        }
    }
    return n;
}

i8 Soldier::CountEquipmentItems() const {
    i8 n = 0;
    for (Object* o : contents) {
        if (o->IsEquipmentItem()) {
            ++n;
        }
    }
    return n;
}

u16 Soldier::GetCarriedWeight() const {
    u16 total = 0;
    for (Object* o : contents) {
        total = static_cast<u16>(total + static_cast<i8>(o->GetWeight()));
    }
    return total;
}

bool Soldier::CarriesEquipment(i32 type) const {
    for (Object* o : contents) {
        if (o->IsEquipmentItem() && static_cast<EquipmentItem*>(o)->kind == type) {
            return true;
        }
    }
    return false;
}

bool Soldier::HasCleaningKit() const {
    return CarriesEquipment(kCleaningKitKind);
}
bool Soldier::HasMedicalKit() const {
    return CarriesEquipment(kMedicalKitKind);
}
bool Soldier::HasMap() const {
    return CarriesEquipment(kMapKind);
}

bool Soldier::ConsumeRation() {
    Object* ration = nullptr;
    // Kinds form the outer loop, so their order in kRationKinds decides what is eaten first, not
    // the order of the pack.
    for (i32 type : kRationKinds) {
        for (Object* o : contents) {
            if (o->IsEquipmentItem() && static_cast<EquipmentItem*>(o)->kind == type) {
                ration = o;
                break;
            }
        }
        if (ration) {
            break;
        }
    }
    if (!ration) {
        return false;
    }
    // The ration leaves its container before the delete so that contents keeps no dead pointer.
    // The table slot is cleared only if it still holds this very object, since the id alone does
    // not prove it.
    ration->MoveToContainer(nullptr);
    if (currentScenario && ration->GetId() < kObjectTableSize &&
        currentScenario->objectTable[ration->GetId()] == ration) {
        currentScenario->objectTable[ration->GetId()] = nullptr;
    }
    delete ration;
    if (saveGame) {
        lastRation = saveGame->clock;
    }
    return true;
}

char* Soldier::GetFullName(char* out, size_t outSize) const {
    if (!out || outSize == 0) {
        return out;
    }
    out[0] = '\0';
    char name[32];
    // File numbers start at 1 and have at least two digits: character 0 reads soldier01.dat,
    // character 99 soldier100.dat.
    std::snprintf(name, sizeof name, "soldier%02i.dat", characterNumber + 1);
    SoldierRecord record;
    if (!gamePath || !record.ReadFile(gamePath->Get(name, kPathData).Text())) {
        return out;
    }
    std::string rank;
    GPK ranks;
    if (ranks.Open("text\\ranks.trc") >= 0) {
        // Only a rank the resource names gives a rank entry.
        const u32 rankNumber = record.Rank();
        // Rank names start at entry 28, so rank 3 is entry 31. The first test keeps a huge rank
        // from wrapping around in the addition and passing the second.
        if (rankNumber < 0x10000 && rankNumber + 28 < ranks.GetCount()) {
            String entry;
            entry.LoadResource(ranks, static_cast<int>(rankNumber + 28));
            rank = entry.Text();
        }
        ranks.Close();
    }
    std::string full = rank.empty() ? std::string() : rank + " ";
    full += record.LastName() + ", " + record.FirstName();
    const std::string initial = record.MiddleInitial();
    if (!initial.empty()) {
        full += " " + initial + ".";
    }
    std::snprintf(out, outSize, "%s", full.c_str());
    return out;
}

// The soldier owns the stored command and deletes it here or in the destructor, so callers pass a
// heap object or null. Replacing a FirstAid command first sends EndTreatment to the patient, if he
// is found in the living list.
void Soldier::SetCarryOverCommand(Command* command) {
    if (carryOverCommand) {
        if (carryOverCommand->type == static_cast<i32>(CommandType::FirstAid)) {
            // The patient is named by his character number.
            const i32 patient = carryOverCommand->x | (carryOverCommand->y << 8);
            LivingObject* found = nullptr;
            if (currentScenario) {
                for (LivingObject* l : currentScenario->livingObjectsList) {
                    if (l->GetCharacterNumber() == patient) {
                        found = l;
                        break;
                    }
                }
            }
            if (found) {
                Command end;
                end.type = static_cast<i32>(CommandType::EndTreatment);
                SendCommandForObject(&end, found);
            }
        }
        delete carryOverCommand;
    }
    carryOverCommand = command;
}

void Soldier::Draw(i32 x, i32 y) {
    SpriteObject::Draw(x - 8, y - 8);
}

bool Soldier::BlocksCell(Cell*) {
    return (status & LivingStatus::kDead) == 0 && !IsOutOfAction();
}

// The map is 100 by 88 tiles. An edge counts only when the grid has a neighbouring map there, with
// MapX running 0 to 5 and MapY 0 to 6. Corners give 0: tile (0, 0) fails both range tests. Without
// a saveGame the grid position is (0, 0), leaving only exits 2 and 3.
i8 Soldier::GetMapExitDirection() const {
    i32 mapX = 0;
    i32 mapY = 0;
    if (saveGame) {
        mapX = saveGame->mapGrid.MapX;
        mapY = saveGame->mapGrid.MapY;
    }
    if (tileX == 0 && tileY >= 1 && tileY <= 86 && mapX > 0) {
        return 4;
    }
    if (tileX == 99 && tileY >= 1 && tileY <= 86 && mapX < 5) {
        return 2;
    }
    if (tileY == 0 && tileX >= 1 && tileX <= 98 && mapY > 0) {
        return 1;
    }
    if (tileY == 87 && tileX >= 1 && tileX <= 98 && mapY < 6) {
        return 3;
    }
    return 0;
}

// ---- record ---------------------------------------------------------------------------------

bool Soldier::Save(ByteWriter& out) {
    if (!LivingObject::Save(out)) {
        return false;
    }
    if (tileX == -1) {
        char line[80];
        std::snprintf(line, sizeof line, "  Soldier %d saved off the map.", GetId());
        WriteLogLine("savelog.txt", line);
    }
    out.U8(model);
    out.U8(weaponClass);
    out.I32(reserved);
    out.U8(playerControlled);
    out.I32(characterNumber);
    out.U8(posture);
    out.U16(mapId);
    lastRation.Write(out);
    out.I32(experience);
    out.U8(keepMoving);
    out.I32(weaponInHand ? static_cast<i32>(weaponInHand->GetId()) : -1);
    out.U8(carryOverCommand ? 1 : 0);
    if (carryOverCommand) {
        carryOverCommand->Write(out);
    }
    return true;
}

bool Soldier::Load(ByteReader& in) {
    if (!LivingObject::Load(in)) {
        return false;
    }
    // Values that later index tables or name files are read into locals and checked before they
    // reach the members. The reads keep the order of Save, since the record has no field tags.
    const u8 loadedModel = in.U8();
    const u8 loadedClass = in.U8();
    reserved = in.I32();
    playerControlled = in.U8();
    const i32 loadedCharacter = in.I32();
    const u8 loadedPosture = in.U8();
    mapId = in.U16();
    lastRation.Read(in);
    experience = in.I32();
    keepMoving = in.U8();
    i32 weaponId = in.I32();
    const u8 carried = in.U8();
    if (in.Failed()) {
        return false;
    }
    char line[112];
    if (loadedModel >= kModelCount || loadedClass >= kSoldierWeaponClasses || loadedPosture > 2 ||
        carried > 1) {
        std::snprintf(line, sizeof line,
                      "  Soldier %d refused: model %u, weapon class %u, posture %u, carried %u.",
                      GetId(), loadedModel, loadedClass, loadedPosture, carried);
        WriteLogLine("loadlog.txt", line);
        return false;
    }
    if (loadedCharacter < 0 || loadedCharacter >= kCharacterCount) {
        std::snprintf(line, sizeof line, "  Soldier %d refused: character number %d.", GetId(),
                      loadedCharacter);
        WriteLogLine("loadlog.txt", line);
        return false;
    }
    model = loadedModel;
    weaponClass = loadedClass;
    characterNumber = loadedCharacter;
    posture = loadedPosture;
    // A bad weapon id costs only the weapon, not the whole soldier as a bad model or character
    // number does.
    if (weaponId < -1 || weaponId >= kObjectTableSize) {
        std::snprintf(line, sizeof line, "  Soldier %d: weapon id %d loads as none.", GetId(),
                      weaponId);
        WriteLogLine("loadlog.txt", line);
        weaponId = -1;
    }
    // The weapon may not be loaded yet, so its id is queued behind the soldier's own. The two
    // pushes form one entry and must stay together, with -1 for empty hands.
    targetFixups.push_back(static_cast<i16>(GetId()));
    targetFixups.push_back(static_cast<i16>(weaponId));
    if (carried == 1) {
        auto* command = new Command();
        // The old command is replaced only after the new one has been read completely.
        if (!command->Read(in)) {
            delete command;
            return false;
        }
        delete carryOverCommand;
        carryOverCommand = command;
    }
    return true;
}
