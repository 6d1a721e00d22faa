// The soldier file: a fixed 27,328-byte record the game only reads, and the list of carried
// objects that may follow it in a scenario's soldier file.
#pragma once

#include "base/bytes.h"
#include "engine/util/types.h"

#include <array>
#include <string>

class SoldierRecord {
public:
    static constexpr u32 kSize = 27328;

    // Field offsets.
    static constexpr u32 kLastName = 0;       // 16 bytes, NUL-ended
    static constexpr u32 kFirstName = 16;     // 16 bytes
    static constexpr u32 kMiddleInitial = 32; // 4 bytes, may be empty
    static constexpr u32 kShortText = 36;     // 16 bytes
    static constexpr u32 kText = 52;          // 64 bytes
    static constexpr u32 kRank = 116;
    static constexpr u32 kNumber1 = 120;
    static constexpr u32 kNumber2 = 124;
    static constexpr u32 kNumber3 = 128;
    static constexpr u32 kRating1 = 140; // ratings 1..5 at 140, 144, 148, 152, 156
    static constexpr u32 kMorale = 160;
    static constexpr u32 kSkills = 164;
    static constexpr u32 kSpecialFlags = 168;
    static constexpr u32 kNation = 172;
    static constexpr u32 kClassCode = 176;
    static constexpr u32 kHealth = 180;
    static constexpr u32 kNumber4 = 184;
    static constexpr u32 kProfile = 188;
    static constexpr u32 kBiography = 8384; // to the end of the record

    SoldierRecord() { bytes.fill(0); }

    // Takes the whole record from the reader; false (record left zeroed) on a short read.
    bool Read(ByteReader& reader);
    // Reads the record at the start of a file; false when the file cannot be opened or is short.
    bool ReadFile(const char* path);

    // Text fields, each read within its own size.
    std::string LastName() const { return TextAt(kLastName, 16); }
    std::string FirstName() const { return TextAt(kFirstName, 16); }
    std::string MiddleInitial() const { return TextAt(kMiddleInitial, 4); }
    std::string ShortText() const { return TextAt(kShortText, 16); }
    std::string Text() const { return TextAt(kText, 64); }
    std::string Biography() const { return TextAt(kBiography, kSize - kBiography); }

    u32 Rank() const { return U32At(kRank); }
    // Rating n of 1..5 (the whole word; the attributes take its low 16 bits).
    u32 Rating(int n) const { return U32At(kRating1 + 4 * static_cast<u32>(n - 1)); }
    u32 Morale() const { return U32At(kMorale); }
    u8 Skills() const { return bytes[kSkills]; }
    u8 SpecialFlags() const { return bytes[kSpecialFlags]; }
    u32 SpecialFlagsWord() const { return U32At(kSpecialFlags); }
    u8 Nation() const { return bytes[kNation]; }
    i32 ClassCode() const { return static_cast<i32>(U32At(kClassCode)); }
    i32 Health() const { return static_cast<i32>(U32At(kHealth)); }
    i32 Profile() const { return static_cast<i32>(U32At(kProfile)); }
    u32 U32At(u32 offset) const { return offset + 4 <= kSize ? LoadU32(&bytes[offset]) : 0; }
    std::string TextAt(u32 offset, u32 size) const;

    std::array<u8, kSize> bytes;
};

// One entry of the carried-objects list after the record: i16 type, i16 category (0 weapon,
// 1 equipment item or letter, 2 ammunition clip).
struct CarriedObjectEntry {
    i16 type = 0;
    i16 category = 0;
};
