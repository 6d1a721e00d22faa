// The soldier files: "data\soldier01..158.dat" (the company, the third side's men and the German
// infantry, by the side table) and "data\netsold01..48.dat" (the two teams of a two-player game).
// Each is the 27,328-byte record followed by the carried-objects list (u32 count, then i16 type
// and i16 category per object: 0 weapon, 1 equipment or letter, 2 clip). Names and texts are
// invented from fixed lists, so the files are the same on every run.
#include "base/bytes.h"
#include "tools/databuild.h"
#include "tools/soldier_table.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds a set of invented soldiers and writes one data file per soldier. BuildSoldierFiles drives
// it: for a file number it asks Company, Enemy or NetSoldier for a SoldierFacts, and Encode
// flattens that into bytes for writing. NetSoldier does not start from scratch but takes a Company
// or Enemy result and replaces its kit and profile. No state passes between soldiers: names,
// ranks, ratings and kit follow from the file number alone, through remainders, the Spread hash
// and the letter table, so files can be built in any order.
constexpr uint32_t kRecordSize = 27328;

// The functions below index these lists with literal remainders (48, 18, 20, 10, 10, 8 and 9), so
// the lengths and those numbers must change together. A shortened list would be read past its end,
// and names added at the end would not be used.
const char* const kLastNames[] = {
    "Abernathy", "Baird",   "Calloway", "Dunmore",   "Ellery",  "Fairbank", "Galvin",  "Holloway",
    "Ingram",    "Jessup",  "Kincaid",  "Lowell",    "Marston", "Norcross", "Oakley",  "Pruett",
    "Quimby",    "Rourke",  "Sheridan", "Tolliver",  "Upshaw",  "Vickery",  "Whitlow", "Yardley",
    "Ashcombe",  "Brandt",  "Corwin",   "Dempster",  "Everly",  "Fenwick",  "Garrow",  "Hensley",
    "Ivers",     "Jarrett", "Kessler",  "Lindqvist", "Mallory", "Nesbitt",  "Orcutt",  "Pennock",
    "Radley",    "Stroud",  "Thackery", "Underhill", "Voss",    "Winslow",  "Yeager",  "Zeller",
};
const char* const kFirstNames[] = {"Abel",  "Burt",  "Clay",    "Dale",   "Earl", "Floyd",
                                   "Glenn", "Homer", "Irwin",   "Jasper", "Kent", "Lloyd",
                                   "Merle", "Nolan", "Orville", "Percy",  "Ray",  "Stan"};
const char* const kGermanLast[] = {"Albrecht", "Baumann", "Dreher", "Eckert",  "Falk",
                                   "Gebhardt", "Hartung", "Imhof",  "Jahn",    "Kessel",
                                   "Lorenz",   "Mertens", "Nagel",  "Ortlieb", "Pohl",
                                   "Reuter",   "Seidel",  "Thiele", "Ulbrich", "Vogt"};
const char* const kGermanFirst[] = {"Anton", "Bruno", "Emil",   "Franz", "Gustav",
                                    "Hugo",  "Karl",  "Ludwig", "Otto",  "Willi"};
const char* const kFrenchLast[] = {"Aubert",  "Bertin", "Charpentier", "Delorme",  "Fabre",
                                   "Gautier", "Huet",   "Lambert",     "Marchand", "Perrin"};
const char* const kFrenchFirst[] = {"Andre", "Claude", "Etienne", "Henri",
                                    "Jules", "Lucien", "Marcel",  "Paul"};
const char* const kHomeTowns[] = {"Abilene, Kansas", "Bangor, Maine",   "Dayton, Ohio",
                                  "Eugene, Oregon",  "Macon, Georgia",  "Reno, Nevada",
                                  "Salem, Oregon",   "Tulsa, Oklahoma", "Waco, Texas"};

struct SoldierFacts {
    std::string last, first, initial, shortText, text, biography;
    uint32_t rank = 0;
    // Company fills all four. Enemy sets only the first two and leaves the others 0. Encode writes
    // the fourth apart from the rest, after health.
    uint32_t numbers[4] = {};
    uint32_t ratings[5] = {};
    uint32_t morale = 50;
    uint32_t skills = 0;
    uint32_t specialFlags = 0;
    uint32_t nation = 0;
    // Company uses 0, the third side 1 to 6, German riflemen 8 and German NCOs 9.
    int32_t classCode = 0;
    int32_t health = 1000;
    int32_t profile = 0;
    std::vector<std::pair<int16_t, int16_t>> carried; // type, category
};

// Fields carry no tags, so the order and width of these writes are the format. Swapping two
// writes, or adding one before the first Seek, would move values to places where a reader expects
// others.
std::vector<uint8_t> Encode(const SoldierFacts& s) {
    ByteWriter w;
    w.Text(s.last.c_str(), 16);
    w.Text(s.first.c_str(), 16);
    w.Text(s.initial.c_str(), 4);
    w.Text(s.shortText.c_str(), 16);
    w.Text(s.text.c_str(), 64);
    w.U32(s.rank);
    w.U32(s.numbers[0]);
    w.U32(s.numbers[1]);
    w.U32(s.numbers[2]);
    w.Zeros(8);
    for (uint32_t r : s.ratings) {
        w.U32(r);
    }
    w.U32(s.morale);
    w.U32(s.skills);
    w.U32(s.specialFlags);
    w.U32(s.nation);
    w.I32(s.classCode);
    w.I32(s.health);
    w.U32(s.numbers[3]);
    w.I32(s.profile);
    // The biography has a fixed place: it starts at 8384 and may fill the remaining 18,944 bytes
    // of the record.
    w.Seek(8384);
    w.Text(s.biography.c_str(), kRecordSize - 8384);
    // The carried list must start exactly at the record's end, however short the biography was.
    w.Seek(kRecordSize);
    w.U32(static_cast<uint32_t>(s.carried.size()));
    for (const auto& c : s.carried) {
        w.I16(c.first);
        w.I16(c.second);
    }
    return w.Buffer();
}

// Hashes a seed into low..high, both ends included. The multiplication wraps at 32 bits by design,
// and the shift folds high bits into the low ones before the remainder is taken. Spread(1, 18, 38)
// hashes to 2654165079, whose remainder by 21 is 6, giving 24. high must not be below low: high =
// low - 1 would divide by zero.
uint32_t Spread(uint32_t seed, uint32_t low, uint32_t high) {
    seed = seed * 2654435761u + 12345u;
    seed ^= seed >> 13;
    return low + seed % (high - low + 1);
}

// Leaves carried empty, so a company file ends with a count of 0; NetSoldier adds kit for its own
// use.
SoldierFacts Company(int file) {
    const int place = file - 1;
    SoldierFacts s;
    s.last = kLastNames[place % 48];
    // 7 shares no factor with 18, so 18 men in a row get different first names. With the 48
    // surnames, a full name first repeats after 144 places. File 2 (place 1) is Homer Baird.
    s.first = kFirstNames[(place * 7) % 18];
    s.initial = place % 3 == 0 ? "" : std::string(1, static_cast<char>('A' + (place * 5) % 26));
    s.shortText = kHomeTowns[place % 9];
    s.text = "Volunteered for the parachute infantry in 1942.";
    // Reads first, last and shortText, so it must follow their assignments.
    s.biography = s.first + " " + s.last + " grew up in " + s.shortText +
                  ". He trained at Camp Toccoa and jumped at Fort Benning before the company "
                  "shipped to England.";
    // Places 0-17 are the officers and sergeants, the rest enlisted men.
    if (place < 3) {
        s.rank = place == 0   ? soldiers::kCaptain
                 : place == 1 ? soldiers::kFirstLieutenant
                              : soldiers::kSecondLieutenant;
    } else if (place < 18) {
        s.rank = place == 3  ? soldiers::kTechnicalSergeant
                 : place < 6 ? soldiers::kStaffSergeant
                             : soldiers::kSergeant;
    } else if (place == 18) {
        s.rank = soldiers::kTechnician; // the radio operator
    } else {
        const uint32_t enlisted[3] = {soldiers::kPrivate, soldiers::kPrivateFirstClass,
                                      soldiers::kCorporal};
        // Place 19 gives remainder 1, a private first class; 20 is a corporal and 21 a private.
        s.rank = enlisted[place % 3];
    }
    s.numbers[0] = 13000000 + static_cast<uint32_t>(place) * 137;
    s.numbers[1] = 18 + static_cast<uint32_t>(place % 12);
    s.numbers[2] = 1 + static_cast<uint32_t>(place % 4);
    s.numbers[3] = static_cast<uint32_t>(place % 5);
    s.ratings[0] = Spread(static_cast<uint32_t>(file), 18, 38);
    // r stays below the stride of 11, so no two men share a seed here: file 1 uses 12 to 15, file
    // 2 uses 23 to 26.
    for (int r = 1; r < 5; ++r) {
        s.ratings[r] = Spread(static_cast<uint32_t>(file * 11 + r), 8, 19);
    }
    s.morale = Spread(static_cast<uint32_t>(file * 3), 55, 95);
    // Each skill and each language comes with some of the men.
    const uint32_t skillBits[3] = {1u << 3, 1u << 4, 1u << 5};
    // Dividing by 4 numbers the chosen men in sequence, so places 1, 5 and 9 get bits 3, 4 and 5,
    // and place 13 starts again at bit 3.
    if (place % 4 == 1) {
        s.skills |= skillBits[(place / 4) % 3];
    }
    if (place % 7 == 2) {
        s.specialFlags |= 1u << 1;
    }
    if (place % 9 == 4) {
        s.specialFlags |= 1u << 2;
    }
    s.nation = 0;
    s.classCode = 0;
    s.profile = place;
    return s;
}

// The Germans who carry letters and orders ("text\\LetrOrdr.trc" entry = letter number; a
// soldier file lists letter n as equipment type 14 + n), with the rank they carry them at: the
// sentry of the first practice map and the dead man at its farm, some NCOs and two officers.
// Letters 8 and 9 give the campaign its secondary acts and are left to the campaign's maps.
struct LetterCarrier {
    int file;
    int letter;
    uint32_t rank;
};
constexpr LetterCarrier kLetterCarriers[] = {
    {121, 0, soldiers::kUnteroffizier}, // the farm's sentry
    {soldiers::kGermanCorpseFile, 1, soldiers::kLeutnant},
    {142, 2, soldiers::kUnteroffizier},
    {145, 3, soldiers::kFeldwebel},
    {147, 4, soldiers::kUnteroffizier},
    {151, 5, soldiers::kFeldwebel},
    {155, 6, soldiers::kUnteroffizier},
    {soldiers::kGermanNcoLast, 7, soldiers::kLeutnant},
};
// Letter 0 becomes type 14 and letter 7 type 21, both with category 1.
constexpr int16_t kFirstLetterType = 14;

// file must be at least kThirdFirst for a third-side man, since a negative n would index before
// the name lists. Whatever side is not Third is built as German.
SoldierFacts Enemy(int file) {
    SoldierFacts s;
    const int n = file - soldiers::kThirdFirst;
    const soldiers::Side side = soldiers::SideOfFile(file);
    s.profile = file - 1;
    s.numbers[0] = 4000000 + static_cast<uint32_t>(file) * 53;
    s.numbers[1] = 17 + static_cast<uint32_t>(file % 20);
    s.ratings[0] = Spread(static_cast<uint32_t>(file), 10, 30);
    for (int r = 1; r < 5; ++r) {
        s.ratings[r] = Spread(static_cast<uint32_t>(file * 13 + r), 6, 16);
    }
    s.morale = Spread(static_cast<uint32_t>(file * 5), 35, 80);
    if (side == soldiers::Side::Third) {
        s.last = kFrenchLast[n % 10];
        s.first = kFrenchFirst[(n * 3) % 8];
        s.initial = "";
        s.shortText = "Resistance";
        s.text = "A man of the local resistance.";
        s.rank = soldiers::kCivilian;
        s.nation = 2;
        s.classCode = 1 + n % 6; // classes 1..6
        // A clip repeats the type number of its weapon: {0, 0} is weapon 0 and {0, 2} a clip for
        // it. Each object is its own entry, so two clips need two entries.
        s.carried = {{0, 0}, {0, 2}};
        if (n % 4 == 3) {
            s.carried = {{11, 0}, {11, 2}};
        }
    } else {
        const bool nco = file >= soldiers::kGermanNcoFirst;
        s.last = kGermanLast[file % 20];
        s.first = kGermanFirst[(file * 3) % 10];
        s.initial = "";
        s.shortText = nco ? "Unteroffizier" : "Grenadier";
        s.text = "Infantry of the coastal division.";
        s.rank = nco ? (file % 3 == 0 ? soldiers::kFeldwebel : soldiers::kUnteroffizier)
                     : (file % 4 == 0 ? soldiers::kGefreiter : soldiers::kSchuetze);
        s.nation = 1;
        s.classCode = nco ? 9 : 8;
        if (nco) {
            s.carried = {{7, 0}, {7, 2}, {7, 2}, {31, 0}};
        } else if (file % 10 == 5) {
            s.carried = {{23, 0}, {23, 2}};
        } else {
            s.carried = {{12, 0}, {12, 2}, {12, 2}, {30, 0}};
        }
    }
    if (file == soldiers::kGermanCorpseFile) {
        s.health = 0; // the maps lay him dead on the map
    }
    // Runs after the side branches because they assign carried and rank outright, which would wipe
    // the letter and the carrier's rank. File 145 would be an Unteroffizier by its remainder, but
    // the table makes him a Feldwebel.
    for (const LetterCarrier& carrier : kLetterCarriers) {
        if (carrier.file == file) {
            s.rank = carrier.rank;
            s.shortText = carrier.rank == soldiers::kLeutnant ? "Leutnant" : "Unteroffizier";
            s.carried.push_back({static_cast<int16_t>(kFirstLetterType + carrier.letter), 1});
        }
    }
    s.biography = s.first + " " + s.last + ".";
    return s;
}

// Assigning carried afresh drops the kit, and any letter, that Enemy gave. Rank, caption and
// health stay as the base soldier had them.
SoldierFacts NetSoldier(int file) {
    SoldierFacts s;
    if (file <= soldiers::kNetAmericanLast) {
        s = Company(file);
        s.carried = {{file % 3 == 0 ? int16_t{9} : int16_t{19}, 0},
                     {file % 3 == 0 ? int16_t{9} : int16_t{19}, 2}};
    } else {
        s = Enemy(soldiers::kGermanRiflemanFirst + file);
        s.carried = {{file % 3 == 0 ? int16_t{7} : int16_t{12}, 0},
                     {file % 3 == 0 ? int16_t{7} : int16_t{12}, 2}};
    }
    // Company and Enemy set profile from the number they were given, which for Germans is the
    // shifted one; this restores the two-player file's own number.
    s.profile = file - 1;
    return s;
}

void BuildSoldierFiles(const databuild::Context& context) {
    char name[40];
    for (int file = 1; file <= soldiers::kFileCount; ++file) {
        const SoldierFacts facts = file <= soldiers::kCompanyLast ? Company(file) : Enemy(file);
        // %02i is a minimum width: file 7 gives soldier07 and file 121 gives soldier121.
        std::snprintf(name, sizeof name, "data\\soldier%02i.dat", file);
        databuild::WriteFile(context.Out(name), Encode(facts));
    }
    for (int file = 1; file <= soldiers::kNetGermanLast; ++file) {
        std::snprintf(name, sizeof name, "data\\netsold%02i.dat", file);
        databuild::WriteFile(context.Out(name), Encode(NetSoldier(file)));
    }
}

} // namespace

// BuildSoldierFiles is local to this source file, so its registration has to stay here too.
ZAN_DATA_STEP("40-soldiers", BuildSoldierFiles);
