/*
 * Sets up a new operation by random draws and carries its state to and from a file of fixed size.
 * The constructor opens places in the roster, cuts the map grid from the operation's table and
 * draws the supply between the bounds in the tables below. Write and Read go through the nested
 * slots, bags, inventories and grid in the same order, which is the file's layout. Load reads into
 * a copy, has CheckRanges test it and replaces the object only when no fault is found.
 */
#include "model/scenario/mission.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/util/log.h"
#include "model/scenario/save_file.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

Mission* currentMission = nullptr;

// Each pair holds the upper bound and then the lower: {18, 12} draws 12 to 18, and {0, 0} gives
// none. The operations differ only at kinds 22, 25, 26, 33 and 34, and the rows of 6 and 7 are
// equal.
const SupplyRange WeaponSupply[kOperationCount][kWeaponKinds] = {
    // operation 0
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {3, 0},  {0, 0},   {0, 0}, {1, 0}, {1, 0},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 0}, {8, 0}, {27, 9},
    },
    // operation 1
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {2, 1},  {0, 0},   {0, 0}, {2, 0}, {2, 1},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 0}, {8, 0}, {27, 9},
    },
    // operation 2
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {2, 0},  {0, 0},   {0, 0}, {2, 0}, {2, 0},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 0}, {8, 3}, {27, 9},
    },
    // operation 3
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {2, 0},  {0, 0},   {0, 0}, {2, 0}, {2, 0},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 2}, {8, 3}, {27, 9},
    },
    // operation 4
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {2, 0},  {0, 0},   {0, 0}, {2, 0}, {2, 0},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 5}, {8, 3}, {27, 9},
    },
    // operation 5
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {2, 0},  {0, 0},   {0, 0}, {2, 0}, {2, 0},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 2}, {8, 0}, {27, 9},
    },
    // operation 6
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {2, 0},  {0, 0},   {0, 0}, {2, 0}, {2, 0},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 0}, {8, 0}, {27, 9},
    },
    // operation 7
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {2, 0},  {0, 0},   {0, 0}, {2, 0}, {2, 0},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 0}, {8, 0}, {27, 9},
    },
    // operation 8
    {
        {0, 0},  {0, 0},  {0, 0}, {0, 0},   {0, 0},  {18, 12}, {6, 0}, {0, 0}, {0, 0},
        {5, 2},  {5, 0},  {0, 0}, {0, 0},   {12, 6}, {0, 0},   {0, 0}, {0, 0}, {0, 0},
        {12, 6}, {12, 6}, {4, 0}, {12, 6},  {2, 0},  {0, 0},   {0, 0}, {2, 0}, {2, 0},
        {0, 0},  {0, 0},  {3, 0}, {54, 27}, {18, 0}, {0, 0},   {8, 5}, {8, 2}, {27, 9},
    },
};

// One row serves all operations. Equal bounds fix the number: {18, 18} at kind 7 gives 18 each
// time.
const SupplyRange EquipmentSupply[kEquipmentKinds] = {
    {36, 18}, {36, 18},   {36, 18}, {36, 18}, {36, 18}, {0, 0},   {0, 0}, {18, 18},
    {36, 18}, {324, 162}, {36, 18}, {36, 18}, {0, 0},   {0, 0},   {0, 0}, {0, 0},
    {0, 0},   {36, 18},   {36, 18}, {36, 18}, {36, 18}, {72, 18},
};

namespace {

// A flat number for each firearm kind that gets clips, however many weapons of it were drawn.
constexpr i32 kSuppliedClips = 100;
constexpr i32 kSeatCount = 18;

// For {54, 27} the draw is Random(28), 0 to 27, which makes 27 to 54. The upper bound must not be
// less than the lower, since the difference is cast to unsigned.
i32 DrawInRange(SupplyRange range) {
    // Every kind draws, even a (0, 0) pair: Random (1) still takes a number.
    return range.least +
           static_cast<i32>(mainSystem.Random(static_cast<u32>(range.most - range.least + 1)));
}

// Load calls this for a wrong size or a value out of range, but not for a file that could not be
// opened.
void LogRefusal(const char* path, const std::string& reason) {
    const std::string line = std::string("Mission file ") + path + " refused: " + reason;
    WriteLogLine("loadlog.txt", line.c_str(), 0);
}

} // namespace

// Fields go out one by one, so padding in the struct never reaches the file: five 4-byte values
// and one byte make 21.
void DropOutcome::Write(ByteWriter& out) const {
    out.I32(outcome);
    out.I32(ownRounds);
    out.I32(comradeRounds);
    out.I32(damageColumn);
    out.I32(bodyLocation);
    out.U8(flag);
}

bool DropOutcome::Read(ByteReader& in) {
    outcome = in.I32();
    ownRounds = in.I32();
    comradeRounds = in.I32();
    damageColumn = in.I32();
    bodyLocation = in.I32();
    flag = in.U8();
    return in.Ok();
}

void SoldierSlot::Write(ByteWriter& out) const {
    out.I32(slotStatus);
    out.I32(seat);
    // The unused bytes are written and read back as they are, which keeps the later fields at
    // their offsets and preserves the contents over a load and save.
    out.Bytes(unused, sizeof(unused));
    kit.Write(out);
    drop.Write(out);
}

// The results of the nested reads are dropped and only the reader's final status is returned, so
// an earlier failure has to show in Ok() at the end.
bool SoldierSlot::Read(ByteReader& in) {
    slotStatus = in.I32();
    seat = in.I32();
    in.Bytes(unused, sizeof(unused));
    kit.Read(in);
    drop.Read(in);
    return in.Ok();
}

void BagSlot::Write(ByteWriter& out) const {
    contents.Write(out);
    out.I32(bagStatus);
    drop.Write(out);
}

bool BagSlot::Read(ByteReader& in) {
    contents.Read(in);
    bagStatus = in.I32();
    drop.Read(in);
    return in.Ok();
}

// The draws all come from mainSystem's generator, in the order officers, enlisted men, map
// offsets, weapons, equipment. Moving, adding or dropping one changes what the later draws yield
// from the same sequence. The two place loops count on the slots starting as kPlaceEmpty.
Mission::Mission(u32 operation) {
    for (i8& place : chosen) {
        place = -1;
    }
    missionNumber = operation;
    chosenCount = 0;
    companyStock.capacity = kStockCapacity;
    missionSupply.capacity = kStockCapacity;

    // Officers' bunks: two of places 0..2, two of 3..5, the rest of 6..17.
    const i32 officers = 11 + static_cast<i32>(mainSystem.Random(3));
    // A place already taken is drawn again without counting. The loop can finish because each
    // group has room: two of three places, two of three, then 7 to 9 of twelve.
    for (i32 filled = 0; filled < officers;) {
        i32 place = 0;
        if (filled < 2) {
            place = static_cast<i32>(mainSystem.Random(3));
        } else if (filled < 4) {
            place = 3 + static_cast<i32>(mainSystem.Random(3));
        } else {
            place = 6 + static_cast<i32>(mainSystem.Random(12));
        }
        if (slots[place].slotStatus == kPlaceEmpty) {
            slots[place].slotStatus = kPlaceAvailable;
            ++filled;
        }
    }
    // 23 to 25 of the 30 places after the officers' are opened, so at least five stay empty.
    const i32 enlisted = 23 + static_cast<i32>(mainSystem.Random(3));
    for (i32 filled = 0; filled < enlisted;) {
        const i32 place = kOfficerPlaces + static_cast<i32>(mainSystem.Random(30));
        if (slots[place].slotStatus == kPlaceEmpty) {
            slots[place].slotStatus = kPlaceAvailable;
            ++filled;
        }
    }

    for (BagSlot& bag : bags) {
        bag.contents.Clear();
        bag.contents.capacity = kBagCapacity;
    }
    // Clear keeps the capacity, so the kStockCapacity set above still holds.
    companyStock.Clear();
    for (SoldierSlot& slot : slots) {
        slot.kit.Clear();
        slot.kit.capacity = kSoldierCapacity;
    }

    // Offsets of 0 to 2 keep the window inside the table: at 2, the last grid row reads table row
    // 2 + 6 = 8 and the last column 2 + 5 = 7. Both are saved with the mission.
    mapColumnOffset = mainSystem.Random(3);
    mapRowOffset = mainSystem.Random(3);
    // An operation without a table keeps an empty grid and draws an empty supply.
    const bool known = operation < kOperationCount;
    // This guards the index into MissionMapTable, as the same flag does for WeaponSupply below.
    if (known) {
        for (i32 row = 0; row < kGridRows; ++row) {
            for (i32 column = 0; column < kGridColumns; ++column) {
                mapGrid.SetCell(
                    column, row,
                    MissionMapTable[operation][mapRowOffset + row][mapColumnOffset + column]);
            }
        }
    }

    for (i32 kind = 0; kind < kWeaponKinds; ++kind) {
        const SupplyRange range = known ? WeaponSupply[operation][kind] : SupplyRange{0, 0};
        // Weapons and equipment enter the supply through Set, which adds no weight; only the
        // clips, which go in through AddClips, count in its weightInUse.
        missionSupply.SetWeaponCount(kind, DrawInRange(range));
    }
    // Must follow the weapon draw, because it reads the counts drawn there: a kind that came out
    // at 0 gets no clips. The loop ends before the explosives.
    for (i32 kind = 0; kind < kFirearmKinds; ++kind) {
        // clips only for the company's own firearms (nation 0)
        if (kWeaponRecords[kind].nation == 0 && missionSupply.weaponCount[kind] > 0) {
            missionSupply.AddClips(kind, kSuppliedClips);
        }
    }
    for (i32 kind = 0; kind < kEquipmentKinds; ++kind) {
        // The equipment table has no operation index, so these draws are the same for an unknown
        // operation.
        missionSupply.SetEquipmentCount(kind, DrawInRange(EquipmentSupply[kind]));
    }
}

void Mission::Write(ByteWriter& out) const {
    out.U32(missionNumber);
    out.Bytes(unused, sizeof(unused));
    for (i8 place : chosen) {
        out.I8(place);
    }
    out.U8(chosenCount);
    for (const SoldierSlot& slot : slots) {
        slot.Write(out);
    }
    for (const BagSlot& bag : bags) {
        bag.Write(out);
    }
    companyStock.Write(out);
    missionSupply.Write(out);
    mapGrid.Write(out);
    out.U32(mapColumnOffset);
    out.U32(mapRowOffset);
}

// Must take the fields in exactly the order of Write. It tests no values itself; that is left to
// CheckRanges.
bool Mission::Read(ByteReader& in) {
    missionNumber = in.U32();
    in.Bytes(unused, sizeof(unused));
    for (i8& place : chosen) {
        place = in.I8();
    }
    chosenCount = in.U8();
    for (SoldierSlot& slot : slots) {
        slot.Read(in);
    }
    for (BagSlot& bag : bags) {
        bag.Read(in);
    }
    companyStock.Read(in);
    missionSupply.Read(in);
    mapGrid.Read(in);
    mapColumnOffset = in.U32();
    mapRowOffset = in.U32();
    return in.Ok();
}

// Answers the first fault found as text, or an empty string when there is none. It must never
// return null, because Load looks at the first character directly.
const char* Mission::CheckRanges() const {
    if (missionNumber >= kOperationCount) {
        return "operation out of range";
    }
    // Comes before the loop below, which uses the count as its bound on chosen.
    if (chosenCount > kStickSize) {
        return "chosen count out of range";
    }
    // The barracks keeps the count; the stick's entries are filled where it is built (assembly
    // area, airfield), so an entry below the count may still be free (-1).
    for (i32 i = 0; i < chosenCount; ++i) {
        if (chosen[i] < -1 || chosen[i] >= kRosterPlaces) {
            return "stick place out of range";
        }
    }
    for (const SoldierSlot& slot : slots) {
        // Relies on kPlaceEmpty being the lowest status value and kPlaceChosen the highest; a new
        // status has to lie between them or move a bound.
        if (slot.slotStatus < kPlaceEmpty || slot.slotStatus > kPlaceChosen) {
            return "slot status out of range";
        }
        // -1 is accepted beside the seats 0 to 17.
        if (slot.seat < -1 || slot.seat >= kSeatCount) {
            return "seat out of range";
        }
        if (!slot.kit.CountsValid()) {
            return "negative count in a kit";
        }
    }
    for (const BagSlot& bag : bags) {
        if (!bag.contents.CountsValid()) {
            return "negative count in a bag";
        }
    }
    if (!companyStock.CountsValid() || !missionSupply.CountsValid()) {
        return "negative count in the stock or supply";
    }
    if (!mapGrid.HasValidPosition()) {
        return "map position out of range";
    }
    // The offsets are unsigned, so an upper bound is enough. At 3 the seven grid rows would need
    // table row 9, one past the last.
    if (mapColumnOffset > 2 || mapRowOffset > 2) {
        return "map table offset out of range";
    }
    return "";
}

int Mission::Load() {
    return Load(kFileName);
}

// Returns 0 when the mission was replaced and -1 otherwise, with this object unchanged in each
// failing case.
int Mission::Load(const char* path) {
    std::vector<u8> bytes;
    const LoadFileResult result = LoadWholeFile(path, kSize, &bytes);
    if (result == LoadFileResult::kNotOpened) {
        return -1;
    }
    // Read's result is not looked at further down, so this exact size test takes its place; kSize
    // must equal the number of bytes Read consumes.
    if (result != LoadFileResult::kLoaded || bytes.size() != kSize) {
        LogRefusal(path, "not " + std::to_string(kSize) + " bytes");
        return -1;
    }
    ByteReader in(bytes);
    // Copying this object gives Read a target without running the drawing constructor, which would
    // use up random numbers.
    auto loaded = std::make_unique<Mission>(*this);
    loaded->Read(in);
    const char* fault = loaded->CheckRanges();
    if (fault[0] != '\0') {
        LogRefusal(path, fault);
        return -1;
    }
    *this = *loaded;
    return 0;
}

int Mission::Save() const {
    return Save(kFileName);
}

// The whole record is built in memory before the file is touched, and the result of SaveWholeFile
// is passed on as it is.
int Mission::Save(const char* path) const {
    ByteWriter out;
    Write(out);
    return SaveWholeFile(path, out.Buffer());
}
