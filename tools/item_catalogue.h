// The names of the stand-in weapons, clips, explosives and equipment, by type number, each with
// the role its name claims (a pistol, a machine gun, a ration...). CheckItemCatalogue holds every
// role against the game's own rule figures, so that a name cannot say "machine gun" of a type
// that fires one round from a five-round clip.
#pragma once

#include "model/objects/items.h"

#include <string>

namespace items {

enum class Arm {
    Revolver,      // six rounds or so, one or two a shot, pistol penetration
    Pistol,        // a self-loading pistol: a magazine of 7 to 10
    SingleShot,    // one round at a time
    SubMachineGun, // pistol rounds in bursts of 4 or more from 30-round magazines
    BoltRifle,     // one full-power round a shot from a 5-round clip
    SelfLoader,    // full-power rounds, 2 or 3 a shot, 8 to 10 in the clip
    Carbine,       // the light carbine round (penetration 40..80), 15 or 30 in the magazine
    AssaultRifle,  // intermediate rounds in bursts
    AutoRifle,     // full-power rounds in bursts from a 20-round magazine
    MachineGun,    // full-power rounds in bursts from drums and belts of 50 or more
    AntiTank,      // one rocket or warhead that goes through armour
};

enum class Charge {
    Fragmentation, // thrown, throws fragments
    Concussion,    // thrown, blast alone
    AntiTank,      // thrown, goes through armour
    Demolition,    // placed, not thrown
    Smoke,         // thrown, does no harm
    Shell,         // the artillery's shells: no one carries them
};

enum class Kit {
    MedicalKit, // the kind first aid needs
    Knife,      // the kind hand to hand fights with
    JumpKnife,  // the kind that halves the time to cut free
    Ration,     // the kinds the men eat
    Map,
    CleaningKit,
    Comfort, // a man misses it: its morale figure is negative
    Find,    // not issued: weighs nothing and no one misses it
};

struct FirearmName {
    const char* name;
    const char* clip; // the ammunition's name
    Arm arm;
    int nation; // 0 American, 1 German, 2 French
    int rounds; // the clip the name's weapon takes
};

struct ExplosiveName {
    const char* name;
    Charge charge;
    int nation;
};

struct KitName {
    const char* name;
    Kit kit;
};

// clang-format off
inline constexpr FirearmName kFirearms[kFirearmTypes] = {
    {"Lebel revolver",      "8 mm revolver rounds", Arm::Revolver,      2,   6},
    {"Walther P38",         "9 mm P38 magazine",    Arm::Pistol,        1,   8},
    {"Luger P08",           "9 mm P08 magazine",    Arm::Pistol,        1,   8},
    {"Walther PP",          "7.65 mm PP magazine",  Arm::Pistol,        1,   8},
    {"Sauer 38H",           "7.65 mm 38H magazine", Arm::Pistol,        1,   8},
    {"Colt M1911",          ".45 M1911 magazine",   Arm::Pistol,        0,   7},
    {"FP-45 Liberator",     ".45 Liberator round",  Arm::SingleShot,    0,   1},
    {"MP40",                "9 mm MP40 magazine",   Arm::SubMachineGun, 1,  32},
    {"MP38",                "9 mm MP38 magazine",   Arm::SubMachineGun, 1,  32},
    {"Thompson M1A1",       ".45 Thompson magazine", Arm::SubMachineGun, 0, 30},
    {"M3 grease gun",       ".45 M3 magazine",      Arm::SubMachineGun, 0,  30},
    {"MAS 36",              "7.5 mm MAS charger",   Arm::BoltRifle,     2,   5},
    {"Kar98k",              "7.92 mm charger",      Arm::BoltRifle,     1,   5},
    {"Springfield M1903A4", ".30-06 charger",       Arm::BoltRifle,     0,   5},
    {"StG 44",              "7.92 kurz magazine",   Arm::AssaultRifle,  1,  30},
    {"Gewehr 43",           "7.92 mm G43 magazine", Arm::SelfLoader,    1,  10},
    {"FG 42",               "7.92 mm FG magazine",  Arm::AutoRifle,     1,  20},
    {"Gewehr 41",           "7.92 mm G41 charger",  Arm::SelfLoader,    1,  10},
    {"M1 carbine",          ".30 carbine magazine", Arm::Carbine,       0,  15},
    {"M1A1 carbine",        ".30 M1A1 magazine",    Arm::Carbine,       0,  15},
    {"M2 carbine",          ".30 M2 magazine",      Arm::Carbine,       0,  30},
    {"M1 Garand",           ".30-06 en-bloc clip",  Arm::SelfLoader,    0,   8},
    {"BAR M1918A2",         ".30-06 BAR magazine",  Arm::AutoRifle,     0,  20},
    {"MG 34",               "7.92 mm drum",         Arm::MachineGun,    1,  50},
    {"MG 42",               "7.92 mm belt",         Arm::MachineGun,    1,  50},
    {"Browning M1919A4",    ".30 belt of 250",      Arm::MachineGun,    0, 250},
    {"Browning M1919A6",    ".30 A6 belt of 250",   Arm::MachineGun,    0, 250},
    {"Panzerschreck",       "88 mm rocket",         Arm::AntiTank,      1,   1},
    {"Panzerfaust",         "Panzerfaust warhead",  Arm::AntiTank,      1,   1},
    {"Bazooka M1A1",        "2.36 in. rocket",      Arm::AntiTank,      0,   1},
};

inline constexpr ExplosiveName kExplosives[kExplosiveTypes] = {
    {"Mk II grenade",     Charge::Fragmentation, 0},
    {"Mk IIIA1 grenade",  Charge::Concussion,    0},
    {"Stielhandgranate",  Charge::Fragmentation, 1},
    {"Gammon bomb",       Charge::AntiTank,      0},
    {"Demolition charge", Charge::Demolition,    0},
    {"Smoke grenade",     Charge::Smoke,         0},
    {"105 mm shell",      Charge::Shell,         0},
    {"81 mm mortar bomb", Charge::Shell,         0},
};

inline constexpr KitName kKits[kEquipmentKinds] = {
    {"First-aid kit",    Kit::MedicalKit},
    {"Trench knife",     Kit::Knife},
    {"Jump knife",       Kit::JumpKnife},
    {"Mess kit",         Kit::Comfort},
    {"Canteen",          Kit::Comfort},
    {"Compass",          Kit::Find},
    {"Cricket",          Kit::Find},
    {"Blanket roll",     Kit::Comfort},
    {"D ration",         Kit::Ration},
    {"K ration",         Kit::Ration},
    {"Gas mask",         Kit::Comfort},
    {"Life vest",        Kit::Comfort},
    {"Flashlight",       Kit::Find},
    {"Wire cutters",     Kit::Find},
    {"Signal whistle",   Kit::Find},
    {"Binoculars",       Kit::Find},
    {"Escape kit",       Kit::Find},
    {"Raincoat",         Kit::Comfort},
    {"Toilet kit",       Kit::Comfort},
    {"Map",              Kit::Map},
    {"Entrenching tool", Kit::Comfort},
    {"Cleaning kit",     Kit::CleaningKit},
};
// clang-format on

// Where a name's role disagrees with the rule figures of its type: "" when none does, else the
// first disagreement, naming the type.
inline std::string CheckFirearm(int type) {
    const FirearmName& n = kFirearms[type];
    const WeaponRecord& w = kWeaponRecords[type];
    const int rounds = kClipRecords[type].capacity;
    const int pen = w.penetration;
    const std::string at = std::string(n.name) + " (type " + std::to_string(type) + ")";
    if (n.nation != w.nation) {
        return at + ": nation " + std::to_string(n.nation) + ", the table " +
               std::to_string(w.nation);
    }
    if (n.rounds != rounds) {
        return at + ": " + std::to_string(n.rounds) + " rounds, the clip holds " +
               std::to_string(rounds);
    }
    bool fits = false;
    switch (n.arm) {
    case Arm::Revolver:
    case Arm::Pistol:
        fits = pen < 20 && w.maxBurst <= 3 && rounds >= 6 && rounds <= 10;
        break;
    case Arm::SingleShot:
        fits = pen < 20 && w.maxBurst == 1 && rounds == 1;
        break;
    case Arm::SubMachineGun:
        fits = pen < 20 && w.minBurst >= 4 && rounds >= 30;
        break;
    case Arm::BoltRifle:
        fits = pen >= 100 && pen < 1000 && w.maxBurst == 1 && rounds == 5;
        break;
    case Arm::SelfLoader:
        fits = pen >= 100 && pen < 1000 && w.maxBurst <= 3 && rounds >= 8 && rounds <= 10;
        break;
    case Arm::Carbine:
        fits = pen >= 40 && pen < 80;
        break;
    case Arm::AssaultRifle:
        fits = pen >= 60 && pen < 100 && w.minBurst >= 4;
        break;
    case Arm::AutoRifle:
        fits = pen >= 100 && pen < 1000 && w.minBurst >= 4 && rounds == 20;
        break;
    case Arm::MachineGun:
        fits = pen >= 100 && pen < 1000 && w.minBurst >= 4 && rounds >= 50;
        break;
    case Arm::AntiTank:
        fits = pen >= 5000 && rounds == 1;
        break;
    }
    return fits ? std::string() : at + ": its figures are not its kind's";
}

inline std::string CheckExplosive(int type) {
    const ExplosiveName& n = kExplosives[type - kFirstExplosiveType];
    const ExplosiveRecord& e = kExplosiveRecords[type - kFirstExplosiveType];
    const std::string at = std::string(n.name) + " (type " + std::to_string(type) + ")";
    if (n.nation != e.nation) {
        return at + ": nation " + std::to_string(n.nation) + ", the table " +
               std::to_string(e.nation);
    }
    bool fits = false;
    const bool thrown = e.throwRange > 0 && e.weight > 0;
    switch (n.charge) {
    case Charge::Fragmentation:
        fits = thrown && e.fragmentChanceNear > 0 && e.penetration < 1000;
        break;
    case Charge::Concussion:
        fits = thrown && e.fragmentChanceNear == 0 && e.blastMax[0] > 0 && e.penetration < 1000;
        break;
    case Charge::AntiTank:
        fits = thrown && e.penetration >= 1000;
        break;
    case Charge::Demolition:
        fits = e.throwRange == 0 && e.weight > 0 && e.penetration >= 1000;
        break;
    case Charge::Smoke:
        fits = thrown && e.blastMax[0] == 0 && e.fragmentChanceNear == 0;
        break;
    case Charge::Shell:
        fits = e.weight == 0 && e.throwRange == 0 && e.fragmentChanceNear > 0;
        break;
    }
    return fits ? std::string() : at + ": its figures are not its kind's";
}

inline std::string CheckKit(int kind) {
    const KitName& n = kKits[kind];
    const EquipmentRecord& r = kEquipmentRecords[kind];
    const std::string at = std::string(n.name) + " (kind " + std::to_string(kind) + ")";
    bool fits = false;
    switch (n.kit) {
    case Kit::MedicalKit:
        fits = kind == kMedicalKitKind;
        break;
    case Kit::Knife:
        fits = kind == kKnifeKind;
        break;
    case Kit::JumpKnife:
        fits = kind == kJumpKnifeKind;
        break;
    case Kit::Ration:
        fits = kind == kRationKinds[0] || kind == kRationKinds[1];
        break;
    case Kit::Map:
        fits = kind == kMapKind;
        break;
    case Kit::CleaningKit:
        fits = kind == kCleaningKitKind;
        break;
    case Kit::Comfort:
        fits = r.morale < 0;
        break;
    case Kit::Find:
        fits = r.morale == 0 && r.weight == 0;
        break;
    }
    // A kind the rules act on must carry the name of what they do with it.
    const bool ruled = kind == kMedicalKitKind || kind == kKnifeKind || kind == kJumpKnifeKind ||
                       kind == kRationKinds[0] || kind == kRationKinds[1] || kind == kMapKind ||
                       kind == kCleaningKitKind;
    if (ruled && (n.kit == Kit::Comfort || n.kit == Kit::Find)) {
        fits = false;
    }
    return fits ? std::string() : at + ": its figures or its use are not its kind's";
}

// The first disagreement of the whole catalogue, "" when every name fits its type.
inline std::string CheckItemCatalogue() {
    for (int t = 0; t < kFirearmTypes; ++t) {
        if (std::string e = CheckFirearm(t); !e.empty()) {
            return e;
        }
    }
    for (int t = kFirstExplosiveType; t < kWeaponTypes; ++t) {
        if (std::string e = CheckExplosive(t); !e.empty()) {
            return e;
        }
    }
    for (int k = 0; k < kEquipmentKinds; ++k) {
        if (std::string e = CheckKit(k); !e.empty()) {
            return e;
        }
    }
    return std::string();
}

} // namespace items
