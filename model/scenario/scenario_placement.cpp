// The scenario file's header, its placement records and the code table, and the late creation
// of an ambush mission's soldiers.
#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/util/log.h"
#include "model/map/cell.h"
#include "model/map/tile_map.h"
#include "model/scenario/campaign.h"
#include "model/scenario/play_setup.h"
#include "model/scenario/scenario.h"
#include "model/scenario/scenario_file.h"
#include "model/scenario/scenario_host.h"
#include "model/scenario/scenario_internal.h"

#include <cstdio>
#include <vector>

namespace {

// Turns the placement records of a scenario file into map objects, in two passes that can lie far
// apart. The first takes the records in file order, tests each against its cell, the clock, the
// game mode and a random draw, and creates what its code range stands for under rising ids. In an
// ambush mission it leaves out the vehicles and, outside two-player games, the soldiers. The
// second pass goes through the same file again and creates just those, in whatever table entries
// are free. The ambush header must be read before the first pass, which depends on its flag.
constexpr i32 kLastStaticType = 15;
// Vehicle codes 200, 201 and 202 give the types 0 to 2.
constexpr i32 kLastVehicleType = 2;

// The chance rule: a draw of 0..99 below the chance, the chance taken unsigned.
bool DrawPasses(i32 chance) {
    // The draw is made even when the result cannot matter, so each call moves the random sequence
    // on by one. A chance of 30 passes for 0..29; a negative chance becomes a huge unsigned number
    // and passes each time.
    const u32 draw = mainSystem.Random(100);
    return draw < static_cast<u32>(chance);
}

// The caller closes the file and must be ready for null. File numbers are one above the code: code
// 0 with the pattern for campaign soldiers opens soldier01.dat.
FILE* OpenSoldierFile(const char* pattern, i32 number) {
    char name[32];
    std::snprintf(name, sizeof(name), pattern, number);
    const char* path = gamePath ? gamePath->Get(name, 3).Text() : name;
    return crt::fopen(path, "rb");
}

} // namespace

void Scenario::ReadAmbushHeaderFrom(ByteReader& reader) {
    reader.Seek(0);
    ScenarioHeader header;
    header.unused1 = reader.U32();
    header.unused2 = reader.U32();
    header.ambushFlag = reader.U32();
    header.ambushDelay = reader.U32();
    // Only the exact value 1 makes an ambush. The start time is taken from the campaign clock in
    // that case alone and is otherwise left as it was, while the delay is stored either way.
    if (header.ambushFlag == 1) {
        ambushMission = 1;
        WriteLogLine("eventlog.txt", "Scenario is an Ambush Mission");
        missionStart = saveGame ? saveGame->clock : DDayTime{};
    } else {
        ambushMission = 0;
        WriteLogLine("eventlog.txt", "Scenario is not an Ambush Mission");
    }
    ambushDelay = header.ambushDelay;
    // Back to the start, so the next reader of the file does not depend on this one.
    reader.Seek(0);
}

// Without a file the ambush settings stay unchanged. The reader is limited to the bytes that were
// really read, so a short file cannot pass the end of the buffer.
void Scenario::ReadAmbushHeader(FILE* file) {
    if (!file) {
        return;
    }
    u8 bytes[ScenarioHeader::kSize] = {};
    std::fseek(file, 0, SEEK_SET);
    const size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    ByteReader reader(bytes, got);
    ReadAmbushHeaderFrom(reader);
    std::fseek(file, 0, SEEK_SET);
}

// Only scn199 holds its units back, until 12 hours after the mission start. Before that their
// records are dropped, not postponed.
bool Scenario::UnitsPresent() const {
    if (!IsScn199()) {
        return true;
    }
    const DDayTime clock = saveGame ? saveGame->clock : DDayTime{};
    return HoursSinceMissionStart(clock) >= 12;
}

bool Scenario::IsScn118() const {
    return PathEndsWith(scenarioFile, "scn118.scn");
}
bool Scenario::IsScn193() const {
    return PathEndsWith(scenarioFile, "scn193.scn");
}
bool Scenario::IsScn199() const {
    return PathEndsWith(scenarioFile, "scn199.scn");
}

// Ids start at 0 and rise only when something is made, so the objects lie without gaps and id ends
// as the first unused entry. The count comes from the file and is not relied on: the loop also
// ends when the reader fails.
void Scenario::LoadObjectsFromScenarioFile(ByteReader& reader) {
    i32 id = 0;
    const u32 count = reader.U32();
    for (u32 i = 0; i < count && reader.Ok(); ++i) {
        PlacementRecord record;
        if (!record.Read(reader)) {
            break;
        }
        if (id >= kObjectTableSize) {
            WriteLogLine("errorlog.txt", "Object table full: the rest of the scenario file is "
                                         "not placed.");
            break;
        }
        ApplyPlacementRecord(record, id);
    }
    // An empty record list still lands the stick or brings the company back.
    LandOrReturnCompany(id);
}

// The order of the tests matters: a record refused for its cell, its tile type, the missing units
// or a code outside 0..1799 costs no random draw, while most later refusals come after one. A
// refused record leaves id alone, so its entry goes to the next object.
void Scenario::ApplyPlacementRecord(const PlacementRecord& r, i32& id) {
    Cell* cell = tileMap ? tileMap->GetCell(r.x, r.y) : nullptr;
    if (!cell) {
        return;
    }
    // The record names the tile type it expects; if the cell has another, the record is passed
    // over.
    if (r.tileType != static_cast<i32>(cell->tileType)) {
        return;
    }
    const bool twoPlayer = Host().IsTwoPlayerGame();
    const i32 code = r.code;
    const i16 x = static_cast<i16>(r.x);
    const i16 y = static_cast<i16>(r.y);
    // Units: soldiers, cows, statics of 160..199 and vehicles, event markers and traps.
    const bool needsUnits = (code >= 0 && code <= 399) || (code >= 1000 && code <= 1199);
    if (needsUnits && !UnitsPresent()) {
        return;
    }
    if (code < 0 || code >= 1800) {
        return;
    }
    if (code <= 157) {
        FILE* file = nullptr;
        i32 soldierNumber = code;
        if (twoPlayer && code <= 23) {
            ScenarioLog("netlog.txt", "  Loaded object %d from scenario file.", code);
            const bool american = code <= 11;
            const i16 wantedSide = american ? 0 : 1;
            // If the first player is not on the wanted side, the second is taken without a further
            // test.
            const NetPlayer& player =
                netPlayers[0].side == wantedSide ? netPlayers[0] : netPlayers[1];
            // Codes 12..23 are German positions 0..11, so code 15 is position 3.
            const i16 position = static_cast<i16>(american ? code : code - 12);
            const i16 pick = player.GetPick(position);
            if (american) {
                if (pick >= 0 && pick <= 23) {
                    soldierNumber = pick;
                    ScenarioLog("netlog.txt", "  Pos. %d on US team is soldier %d", position,
                                soldierNumber);
                    file = OpenSoldierFile("netsold%02i.dat", pick + 1);
                } else {
                    WriteLogLine("netlog.txt", "   Blank Spot on the US team.");
                }
            } else {
                // German picks are moved up by 24: pick 5 is soldier 29 and opens netsold30.dat.
                // An empty pick of -1 gives 23, falls below the range and leaves the position
                // blank.
                soldierNumber = pick + 24;
                if (soldierNumber >= 24 && soldierNumber <= 47) {
                    ScenarioLog("netlog.txt", "  Pos. %d on German team is soldier %d", position,
                                soldierNumber);
                    file = OpenSoldierFile("netsold%02i.dat", pick + 25);
                } else {
                    WriteLogLine("netlog.txt", "   Blank Spot on the German team.");
                }
            }
        } else if (twoPlayer || ambushMission == 0) {
            // In a two-player game codes 24..157 load the campaign's files and use the code
            // as the soldier number.
            file = OpenSoldierFile("soldier%02i.dat", code + 1);
        }
        // The draw stands first so that it is made in a two-player game too, and also in an ambush
        // mission where no file was opened. Swapping the operands would shift the later draws.
        const bool passes = DrawPasses(r.chance) || twoPlayer;
        if (passes && file) {
            ScenarioLog("netlog.txt", "\tCreating soldier as object %d ", code);
            // The id is used up only if the soldier was really made. The file is closed below in
            // either case, so the callee must leave it open.
            if (CreateSoldierFromFile(id, file, x, y, 1, soldierNumber)) {
                ++id;
            }
        }
        if (file) {
            std::fclose(file);
        }
        return;
    }
    if (code <= 159) {
        // No cows in a two-player game, but the draw is still made. The full code, 158 or 159, is
        // passed on as the cow's type.
        if (!DrawPasses(r.chance) || twoPlayer) {
            return;
        }
        CreateCow(id, x, y, static_cast<i16>(code));
        ++id;
        return;
    }
    if (code <= 199) {
        // Code 163 is static type 3; codes 176..199 use up a draw and make nothing.
        if (!DrawPasses(r.chance) || code - 160 > kLastStaticType) {
            return;
        }
        CreateStaticObject(id, x, y, static_cast<i16>(code - 160));
        ++id;
        return;
    }
    if (code <= 399) {
        // An ambush file's vehicles wait for the ambush without a draw.
        if (ambushMission != 0 || !DrawPasses(r.chance)) {
            return;
        }
        const i16 type = static_cast<i16>(code - 200);
        // Vehicle types above 2 have no pack entries or armour rows: nothing is made.
        if (type > kLastVehicleType) {
            return;
        }
        CreateVehicle(id, x, y, 1, type);
        ++id;
        return;
    }
    if (code <= 599) {
        if (!DrawPasses(r.chance) && !twoPlayer) {
            return;
        }
        // Weapons are types 0..35; a higher code is dropped after its draw.
        if (code > 435) {
            return;
        }
        CreateWeapon(id, x, y, 0, static_cast<i16>(code - 400));
        ++id;
        return;
    }
    if (code <= 621) {
        if (!DrawPasses(r.chance)) {
            return;
        }
        CreateEquipmentItem(id, x, y, 0, static_cast<i16>(code - 600));
        ++id;
        return;
    }
    if (code <= 799) {
        if (!DrawPasses(r.chance)) {
            return;
        }
        CreateEquipmentBag(id, x, y, static_cast<i16>(code - 622));
        ++id;
        return;
    }
    if (code <= 999) {
        // Foliage passes at chance 0 without a draw; otherwise the draw or a two-player game.
        const bool passes = r.chance == 0 || DrawPasses(r.chance) || twoPlayer;
        if (!passes || code > 805) {
            return;
        }
        // A tree or bush whose 3 x 3 footprint leaves the map is not made.
        if (r.x < 1 || r.y < 1 || r.x + 1 >= tileMap->GetWidth() ||
            r.y + 1 >= tileMap->GetHeight()) {
            return;
        }
        // Codes 800..802 are trees 0..2 and 803..805 are bushes, which keep the numbers 3..5.
        if (code <= 802) {
            CreateTree(id, x, y, 2, static_cast<i16>(code - 800));
        } else {
            CreateBush(id, x, y, 0, static_cast<i16>(code - 800));
        }
        ++id;
        return;
    }
    // One draw serves all the remaining ranges, and a two-player game passes regardless of it.
    if (!DrawPasses(r.chance) && !twoPlayer) {
        return;
    }
    if (code <= 1019) {
        // Codes 1000..1019 become event numbers 9..28.
        CreateSpecialEventMarker(id, code - 991, x, y);
        ++id;
    } else if (code <= 1199) {
        CreateTrapMarker(id, x, y, 0, static_cast<i16>(code - 1020));
        ++id;
    } else if (code <= 1399) {
        // Static types above 15 have no picture or record: nothing is made.
        if (code - 1198 <= kLastStaticType) {
            CreateStaticObject(id, x, y, static_cast<i16>(code - 1198));
            ++id;
        }
    } else if (code <= 1599) {
        // These records make no object and use no id. Codes 1400..1599 give weights 1..200, which
        // fit a byte, and both sides that exist get the same point.
        const u8 weight = static_cast<u8>(code - 1399);
        if (germanAI) {
            germanAI->SetPoint(r.x, r.y, weight);
        }
        if (thirdAI) {
            thirdAI->SetPoint(r.x, r.y, weight);
        }
    } else {
        const i32 act = code - 1600;
        // Act numbers run from 0 to 199, and the last argument is true from act 9 on.
        CreateMissionMarker(id, act, x, y, act > 8);
        ++id;
    }
}

// Leaves the reader at the record count, past the map header, 4 bytes per tile and the patch
// block. The size is checked before it is multiplied, so a damaged header cannot overflow the
// product. A map of 10 x 10 tiles skips 400 bytes before the patch block.
bool Scenario::SkipMapLayers(ByteReader& reader) {
    if (!reader.Seek(kMapHeaderOffset)) {
        return false;
    }
    const u32 columns = reader.U32();
    const u32 rows = reader.U32();
    reader.Skip(8);
    if (reader.Failed() || columns > static_cast<u32>(kMapColumns) ||
        rows > static_cast<u32>(kMapRows)) {
        return false;
    }
    return reader.Skip(static_cast<size_t>(columns) * rows * 4) && reader.Skip(kTilePatchBlockSize);
}

// The same walk on an open file; reading all 16 header bytes takes the place of the 8-byte skip.
// Both must follow the same layout.
bool Scenario::SkipMapLayers(FILE* file) {
    if (!file || std::fseek(file, kMapHeaderOffset, SEEK_SET) != 0) {
        return false;
    }
    u8 header[16];
    if (std::fread(header, 1, sizeof(header), file) != sizeof(header)) {
        return false;
    }
    const u32 columns = LoadU32(header);
    const u32 rows = LoadU32(header + 4);
    if (columns > static_cast<u32>(kMapColumns) || rows > static_cast<u32>(kMapRows)) {
        return false;
    }
    const long skip = static_cast<long>(columns * rows * 4 + kTilePatchBlockSize);
    return std::fseek(file, skip, SEEK_CUR) == 0;
}

void Scenario::CreateAmbushSoldiers(ByteReader& reader) {
    if (!tileMap) {
        return;
    }
    // The table is already in use, so ids cannot simply count up from 0 here; each new object
    // takes the next entry found free.
    i16 next = NextFreeObjectId(0);
    if (next == kNoFreeObjectId || !SkipMapLayers(reader)) {
        return;
    }
    i32 id = next;
    const u32 count = reader.U32();
    for (u32 i = 0; i < count && reader.Ok(); ++i) {
        PlacementRecord r;
        if (!r.Read(reader)) {
            break;
        }
        Cell* cell = tileMap->GetCell(r.x, r.y);
        if (!cell || r.tileType != static_cast<i32>(cell->tileType)) {
            continue;
        }
        if (id >= kObjectTableSize || objectTable[id]) {
            WriteLogLine("errorlog.txt", "Object table full: the ambush is not completed.");
            return;
        }
        // Only soldiers and vehicles are created in this pass; records with other codes are passed
        // over.
        if (r.code >= 0 && r.code <= 157) {
            FILE* file = OpenSoldierFile("soldier%02i.dat", r.code + 1);
            // Unlike in the first pass, a chance above 99 makes no draw here.
            const bool passes = r.chance > 99 || DrawPasses(r.chance);
            if (passes && file) {
                ScenarioLog("netlog.txt", "\tCreating soldier as object %d ", id);
                CreateSoldierFromFile(id, file, r.x, r.y, 1, r.code);
                // The search goes on behind the entry just used, or from 0 after the last one.
                // With nothing free, id becomes the table size and the next matching record ends
                // the pass.
                next = NextFreeObjectId(static_cast<i16>(id + 1 < kObjectTableSize ? id + 1 : 0));
                id = next == kNoFreeObjectId ? kObjectTableSize : next;
            }
            if (file) {
                std::fclose(file);
            }
        } else if (r.code >= 200 && r.code <= 399) {
            if (r.chance < 100 && !DrawPasses(r.chance)) {
                continue;
            }
            const i16 type = static_cast<i16>(r.code - 200);
            if (type > kLastVehicleType) {
                continue;
            }
            CreateVehicle(id, r.x, r.y, 1, type);
            next = NextFreeObjectId(static_cast<i16>(id + 1 < kObjectTableSize ? id + 1 : 0));
            id = next == kNoFreeObjectId ? kObjectTableSize : next;
        }
    }
}

// The whole file is read and checked before the first object is made, so a refused file changes
// nothing on the map. The caller keeps the file and closes it. The bytes must live as long as the
// reader that walks them.
void Scenario::CreateAmbushSoldiers(FILE* file) {
    std::vector<u8> bytes;
    if (!file) {
        return;
    }
    std::fseek(file, 0, SEEK_SET);
    if (!ReadWholeFile(file, kMaxScenarioFileSize, &bytes)) {
        WriteLogLine("errorlog.txt", "Scenario file for the ambush could not be read.");
        return;
    }
    ScenarioFileLayout layout;
    std::string reason;
    if (!CheckScenarioFile(bytes, &layout, &reason)) {
        ScenarioLog("errorlog.txt", "Scenario file for the ambush refused: %s.", reason.c_str());
        return;
    }
    ByteReader reader(bytes);
    CreateAmbushSoldiers(reader);
}
