// The stand-in soldier files, by side: which "soldier%02i.dat" numbers are the company, the
// German infantry and the third side's men, and which "netsold%02i.dat" numbers each team has.
// The map builder places soldiers by these numbers (placement code = file number - 1) and the
// soldier-file step writes them.
#pragma once

namespace soldiers {

enum class Side { Company, German, Third };

// "soldier%02i.dat": file numbers, inclusive ranges.
constexpr int kCompanyFirst = 1; // the company's 48 places (class 0, nation 0)
constexpr int kCompanyLast = 48;
constexpr int kThirdFirst = 49; // third-side men (classes 1..6, nation 2)
constexpr int kThirdLast = 64;
constexpr int kGermanRiflemanFirst = 65; // class 8: German riflemen (nation 1)
constexpr int kGermanRiflemanLast = 139;
constexpr int kGermanNcoFirst = 140; // class 9: German NCOs in camouflage smocks (nation 1)
constexpr int kGermanNcoLast = 158;
constexpr int kFileCount = 158;

// "netsold%02i.dat": 1..24 the American team (nation 0), 25..48 the German team (nation 1).
constexpr int kNetAmericanFirst = 1;
constexpr int kNetAmericanLast = 24;
constexpr int kNetGermanFirst = 25;
constexpr int kNetGermanLast = 48;

// Every file's profile number (its character number on the map) is its file number - 1. The
// characters that the cell events name are third-side men: 53 (act 20), 54 (event 25),
// 57 (act 16), 58 (event 24); character 56 is the man whose parachute hangs in a tree on
// "scn118.scn".
constexpr int kCharacterAct20 = 53;
constexpr int kCharacterEvent25 = 54;
constexpr int kCharacterTreeHarness = 56;
constexpr int kCharacterAct16 = 57;
constexpr int kCharacterEvent24 = 58;

// The German rifleman whose file is written as a corpse (health 0): the maps that place him
// lay him dead on the map.
constexpr int kGermanCorpseFile = kGermanRiflemanLast;

constexpr Side SideOfFile(int fileNumber) {
    return fileNumber <= kCompanyLast ? Side::Company
           : fileNumber <= kThirdLast ? Side::Third
                                      : Side::German;
}
// The placement code of a scenario file that puts this soldier file on a map.
constexpr int PlacementCode(int fileNumber) {
    return fileNumber - 1;
}

// Rank numbers of the soldier files ("text\ranks.trc" entry rank + 28 names them).
enum Rank {
    kPrivate = 0,
    kPrivateFirstClass = 1,
    kCorporal = 2,
    kSergeant = 3,
    kStaffSergeant = 4,
    kSecondLieutenant = 5,
    kFirstLieutenant = 6,
    kCaptain = 7,
    kSchuetze = 8,
    kGefreiter = 9,
    kUnteroffizier = 10,
    kFeldwebel = 11,
    kLeutnant = 12,
    kCivilian = 13,
    kRankCount = 14,
};
constexpr const char* kRankNames[kRankCount] = {
    "Pvt.",  "Pfc.",   "Cpl.",  "Sgt.",  "S/Sgt.", "2nd Lt.", "1st Lt.",
    "Capt.", "Schtz.", "Gefr.", "Uffz.", "Fw.",    "Lt.",     "M.",
};

} // namespace soldiers
