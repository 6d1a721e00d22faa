// The preparation record of one operation: the company's roster of forty-eight places with each
// man's kit and drop result, the chosen stick, the two supply bags, the company stock, the supply
// issued for the operation and the campaign map grid. Stored whole as "save\mission.tsg".
#pragma once

#include "engine/util/types.h"
#include "model/scenario/inventory.h"
#include "model/scenario/map_grid.h"

class ByteReader;
class ByteWriter;

constexpr i32 kRosterPlaces = 48;
constexpr i32 kOfficerPlaces = 18;
constexpr i32 kStickSize = 18;
constexpr i32 kSupplyBags = 2;

// Slot status of a roster place.
constexpr i32 kPlaceEmpty = -1;
constexpr i32 kPlaceAvailable = 0;
constexpr i32 kPlaceChosen = 1;

// The bag status the drop flight gives a bag that comes down with the company.
constexpr i32 kBagLandsWithStick = 3;

// 21 bytes: what the drop flight drew for a man or a bag, and what his landing made of it.
struct DropOutcome {
    i32 outcome = 2;       // landing outcome (the drop flight's table)
    i32 ownRounds = 0;     // rounds his own weapon fired on landing
    i32 comradeRounds = 0; // rounds a comrade's weapon fired at him
    i32 damageColumn = -1; // column of the landing damage table, -1 none
    i32 bodyLocation = -1; // 0..47, -1 none
    u8 flag = 0;           // 1 for outcome 8

    static constexpr u32 kSize = 21;
    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

// 421 bytes.
struct SoldierSlot {
    i32 slotStatus = kPlaceEmpty;
    i32 seat = -1; // aircraft seat 0..17, -1 none
    u8 unused[8] = {};
    Inventory kit;
    DropOutcome drop;

    static constexpr u32 kSize = 421;
    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

// 409 bytes.
struct BagSlot {
    Inventory contents;
    i32 bagStatus = 0;
    DropOutcome drop;

    static constexpr u32 kSize = 409;
    void Write(ByteWriter& out) const;
    bool Read(ByteReader& in);
};

// (most, least) of one supply kind.
struct SupplyRange {
    i16 most;
    i16 least;
};
// Weapon supply per operation and weapon kind; equipment supply per kind, the same for every
// operation.
extern const SupplyRange WeaponSupply[kOperationCount][kWeaponKinds];
extern const SupplyRange EquipmentSupply[kEquipmentKinds];

class Mission {
public:
    static constexpr u32 kSize = 21919;
    static constexpr const char* kFileName = "save\\mission.tsg";

    // A new operation: a random roster, empty kits, bags and stock, the map grid cut from the
    // operation's table at random offsets and a random supply.
    explicit Mission(u32 operation);

    // 0, or -1 when the file is missing, has the wrong size or holds a value out of range (then
    // logged, and the record is left as it was).
    int Load();
    int Load(const char* path);
    // 0, or -1 when the file could not be written whole (the previous file then stays).
    int Save() const;
    int Save(const char* path) const;

    void Write(ByteWriter& out) const;
    // Reads the record field by field; false on a short buffer.
    bool Read(ByteReader& in);
    // Empty when every index and count of the record is in range, else what is not.
    const char* CheckRanges() const;

    u32 missionNumber = 0;
    u8 unused[2] = {};
    i8 chosen[kStickSize];
    u8 chosenCount = 0;
    SoldierSlot slots[kRosterPlaces];
    BagSlot bags[kSupplyBags];
    Inventory companyStock;
    Inventory missionSupply;
    MapGrid mapGrid;
    u32 mapColumnOffset = 0;
    u32 mapRowOffset = 0;
};

// The current operation's record, none when no operation is being prepared or played.
extern Mission* currentMission;
