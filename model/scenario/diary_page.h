// The company's diary: one page for each map it fought on. The page of the map in progress
// (currentDiaryPage) collects three texts while the map is played: text 0 the men who left the
// map, text 1 the casualties, text 2 the civilians who joined (a tab, the full name and a line
// break each). When the company leaves the map, Build completes the page from the Campaign and
// the map's events, appends it to the diary store "save\pages.sav" and empties it.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"
#include "model/scenario/ddaytime.h"

#include <vector>

class ByteReader;
class ByteWriter;
class Campaign;
struct MissionEvents;

// One page as the diary store keeps it: 3094 bytes, page n at byte n x 3094, no file header.
//   0 clock (4), 4 i16 score, 6 i16 possible score, 8 u32 kind, 12 u32 line,
//   16 primary act, 17 its status, 18 secondary act 0, 19 its status, 20 secondary act 1,
//   21 its status (u8 each, 0xFF none), then the three texts, each zero-terminated in a
//   zero-filled 1024-byte block.
struct DiaryPageRecord {
    static constexpr u32 kSize = 3094;
    static constexpr u32 kTextBlock = 1024;
    static constexpr u32 kTextsAt = 22;
    // The store holds at most this many pages (the Campaign counts them in a signed byte).
    static constexpr u32 kMostPages = 128;
};

// The diary kinds 0..32: the text resource of each ("" for kind 0, the date alone).
constexpr u32 kDiaryKinds = 33;
const char* DiaryKindResource(u32 kind);
// The percentages of the kind choice, T[0]..T[9].
extern const u8 DiaryKindPercent[10];

// The diary store of the working set.
constexpr const char* kDiaryStore = "save\\pages.sav";

class DiaryPage {
public:
    static constexpr i32 kTexts = 3;
    static constexpr u8 kNone = 0xFF;

    // Appends a tab, the name and a line break to text i (0..2).
    void AppendLine(i32 i, const char* name);
    // Empties the three texts; the other fields stay.
    void Clear();
    // One DiaryPageRecord. A text longer than its block holds is cut after the last whole line
    // that fits.
    void Save(ByteWriter& out) const;
    // Reads one record; false (the page unchanged) on a short record, a kind, act or status out
    // of range or a text block without its terminating zero.
    bool Load(ByteReader& in);

    // Completes the page of the map being left from the running Campaign and its events,
    // appends it to the diary store (rewritten whole) and empties its texts.
    static void Build(DiaryPage* page);
    // The kind of an ordinary page from the map's events; each percentage is a draw of its own,
    // made only when the rule's other conditions hold.
    static i32 ChooseKind(const MissionEvents& events);

    DDayTime clock;
    i16 score = 0;
    i16 possible = 0;
    String texts[kTexts];
    u32 kind = 0;
    u32 line = 0;
    u8 primaryAct = kNone;
    u8 secondaryActs[2] = {kNone, kNone};
    u8 primaryStatus = 0;
    u8 secondaryStatus[2] = {0, 0};
};
extern DiaryPage currentDiaryPage;

// The whole records of a diary store's bytes: false when the size is not a whole number of
// records, there are more than kMostPages, or a record does not load.
bool ReadDiaryStore(const std::vector<u8>& bytes, std::vector<DiaryPage>* pages);

// The Campaign's record of what happened on the current map := FF FF 00 00 00 00.
void ResetMissionEvents(Campaign* campaign);
