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

// Rank numbers of the soldier files ("text\ranks.trc" entry rank + 28 names them). The
// company's and the American team's ranks run from 2, the most senior, to 11, the lowest, the
// order in which promotions and the insignia read them; 7, the technician, is off the chain of
// promotion. The German and civilian ranks follow them.
enum Rank {
    kCaptain = 2,
    kFirstLieutenant = 3,
    kSecondLieutenant = 4,
    kTechnicalSergeant = 5,
    kStaffSergeant = 6,
    kTechnician = 7,
    kSergeant = 8,
    kCorporal = 9,
    kPrivateFirstClass = 10,
    kPrivate = 11,
    kSchuetze = 12,
    kGefreiter = 13,
    kUnteroffizier = 14,
    kFeldwebel = 15,
    kLeutnant = 16,
    kCivilian = 17,
    kRankCount = 18,
};
// The names by rank number; 0 and 1 are above the company's ranks and never given.
constexpr const char* kRankNames[kRankCount] = {
    "Lt. Col.", "Maj.", "Capt.", "1st Lt.", "2nd Lt.", "T/Sgt.", "S/Sgt.", "T/5", "Sgt.",
    "Cpl.",     "Pfc.", "Pvt.",  "Schtz.",  "Gefr.",   "Uffz.",  "Fw.",    "Lt.", "M.",
};

} // namespace soldiers
