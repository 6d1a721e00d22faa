#include "model/scenario/diary_page.h"

#include "base/bytes.h"
#include "engine/app/main_system.h"
#include "engine/display/gpk.h"
#include "engine/util/log.h"
#include "model/scenario/campaign.h"
#include "model/scenario/save_file.h"

#include <cstring>
#include <string>

DiaryPage currentDiaryPage;

const u8 DiaryKindPercent[10] = {60, 50, 25, 50, 50, 100, 100, 50, 30, 50};

namespace {

const char* const kKindResources[15] = {
    "",
    "text\\MissCom.trc",
    "text\\Battles.trc",
    "text\\Bravery.trc",
    "text\\Coward.trc",
    "text\\Casualty.trc",
    "text\\Killers.trc",
    "text\\JoinTeam.trc",
    "text\\CirCumVT.trc",
    "text\\DeadLies.trc",
    "text\\DeadGerm.trc",
    "text\\Fweapns.trc",
    "text\\Ffood.trc",
    "text\\Fxplosiv.trc",
    "text\\Fluff.trc",
};

// The side acts' kinds 15..32 name "text\SMiss1.trc".."text\SMiss18.trc".
const char* const kSideActResources[18] = {
    "text\\SMiss1.trc",  "text\\SMiss2.trc",  "text\\SMiss3.trc",  "text\\SMiss4.trc",
    "text\\SMiss5.trc",  "text\\SMiss6.trc",  "text\\SMiss7.trc",  "text\\SMiss8.trc",
    "text\\SMiss9.trc",  "text\\SMiss10.trc", "text\\SMiss11.trc", "text\\SMiss12.trc",
    "text\\SMiss13.trc", "text\\SMiss14.trc", "text\\SMiss15.trc", "text\\SMiss16.trc",
    "text\\SMiss17.trc", "text\\SMiss18.trc",
};

u8 ActByte(i8 act) {
    return act < 0 ? DiaryPage::kNone : static_cast<u8>(act);
}

bool IsStoredAct(u8 act) {
    return act == DiaryPage::kNone || act < kActCodes;
}

bool IsStoredStatus(u8 status) {
    return status == 0 || status == 1 || status == DiaryPage::kNone;
}

// The text as it fits a block: at most kTextBlock - 1 bytes, cut after the last line break
// within them so that no name is cut in half.
std::string FittedText(const String& text) {
    const std::string whole = text.Text();
    const size_t room = DiaryPageRecord::kTextBlock - 1;
    if (whole.size() <= room) {
        return whole;
    }
    const size_t lastBreak = whole.rfind('\n', room - 1);
    return lastBreak == std::string::npos ? std::string() : whole.substr(0, lastBreak + 1);
}

// A draw of the percentage p: Random(100) < p.
bool Chance(u8 p) {
    return mainSystem.Random(100) < p;
}

// T's entry of a count's row: row 0 for no count, the last row (row 1) for every count beyond.
u8 RowPercent(u32 count, u32 column) {
    const u32 row = count > 0 ? 1 : 0;
    return DiaryKindPercent[row * 5 + column];
}

} // namespace

const char* DiaryKindResource(u32 kind) {
    if (kind < 15) {
        return kKindResources[kind];
    }
    if (kind < kDiaryKinds) {
        return kSideActResources[kind - 15];
    }
    return "";
}

void DiaryPage::AppendLine(i32 i, const char* name) {
    if (i < 0 || i >= kTexts || !name) {
        return;
    }
    texts[i] += "\t";
    texts[i] += name;
    texts[i] += "\n";
}

void DiaryPage::Clear() {
    for (String& text : texts) {
        text = "";
    }
}

void DiaryPage::Save(ByteWriter& out) const {
    clock.Write(out);
    out.I16(score);
    out.I16(possible);
    out.U32(kind);
    out.U32(line);
    out.U8(primaryAct);
    out.U8(primaryStatus);
    for (i32 i = 0; i < 2; ++i) {
        out.U8(secondaryActs[i]);
        out.U8(secondaryStatus[i]);
    }
    for (const String& text : texts) {
        const std::string fitted = FittedText(text);
        out.Bytes(fitted.data(), fitted.size());
        out.Zeros(DiaryPageRecord::kTextBlock - fitted.size());
    }
}

bool DiaryPage::Load(ByteReader& in) {
    if (in.Remaining() < DiaryPageRecord::kSize) {
        return false;
    }
    DiaryPage read;
    read.clock.Read(in);
    read.score = in.I16();
    read.possible = in.I16();
    read.kind = in.U32();
    read.line = in.U32();
    read.primaryAct = in.U8();
    read.primaryStatus = in.U8();
    for (i32 i = 0; i < 2; ++i) {
        read.secondaryActs[i] = in.U8();
        read.secondaryStatus[i] = in.U8();
    }
    bool ok = read.kind < kDiaryKinds && IsStoredAct(read.primaryAct) &&
              IsStoredStatus(read.primaryStatus);
    for (i32 i = 0; i < 2; ++i) {
        ok = ok && IsStoredAct(read.secondaryActs[i]) && IsStoredStatus(read.secondaryStatus[i]);
    }
    for (String& text : read.texts) {
        const u8* block = in.Take(DiaryPageRecord::kTextBlock);
        const void* end = block ? std::memchr(block, 0, DiaryPageRecord::kTextBlock) : nullptr;
        if (!end) {
            ok = false;
            continue;
        }
        text.Assign(reinterpret_cast<const char*>(block),
                    static_cast<u32>(static_cast<const u8*>(end) - block));
    }
    if (!ok || in.Failed()) {
        return false;
    }
    clock = read.clock;
    score = read.score;
    possible = read.possible;
    kind = read.kind;
    line = read.line;
    primaryAct = read.primaryAct;
    primaryStatus = read.primaryStatus;
    for (i32 i = 0; i < 2; ++i) {
        secondaryActs[i] = read.secondaryActs[i];
        secondaryStatus[i] = read.secondaryStatus[i];
    }
    for (i32 i = 0; i < kTexts; ++i) {
        texts[i] = read.texts[i];
    }
    return true;
}

bool ReadDiaryStore(const std::vector<u8>& bytes, std::vector<DiaryPage>* pages) {
    pages->clear();
    if (bytes.size() % DiaryPageRecord::kSize != 0 ||
        bytes.size() / DiaryPageRecord::kSize > DiaryPageRecord::kMostPages) {
        return false;
    }
    ByteReader in(bytes);
    pages->resize(bytes.size() / DiaryPageRecord::kSize);
    for (DiaryPage& page : *pages) {
        if (!page.Load(in)) {
            pages->clear();
            return false;
        }
    }
    return true;
}

i32 DiaryPage::ChooseKind(const MissionEvents& events) {
    const u16 flags = events.eventFlags;
    if (events.orderAct >= 0) {
        return 0;
    }
    if (events.movieAct >= 0) {
        return 1;
    }
    if (flags & (1u << 2)) {
        return 7;
    }
    if ((flags & (1u << 1)) && Chance(DiaryKindPercent[0])) {
        return 3;
    }
    if ((flags & (1u << 3)) && Chance(DiaryKindPercent[2])) {
        return 4;
    }
    if ((flags & (1u << 6)) && Chance(DiaryKindPercent[9])) {
        return 11;
    }
    if ((flags & (1u << 4)) && Chance(DiaryKindPercent[7])) {
        return 9;
    }
    if ((flags & (1u << 5)) && Chance(DiaryKindPercent[8])) {
        return 10;
    }
    const u32 men = events.playerCasualties;
    const u32 germans = events.germanCasualties;
    if (men != 0 && germans != 0 && Chance(RowPercent(men + germans, 0))) {
        return 2;
    }
    if (men != 0 && Chance(RowPercent(men, 3))) {
        return 5;
    }
    if (germans != 0 && Chance(RowPercent(germans, 4))) {
        return 6;
    }
    if ((flags & EventFlag::kGermansOnMap) && germans == 0 && Chance(DiaryKindPercent[6])) {
        return 8;
    }
    return 14;
}

void DiaryPage::Build(DiaryPage* page) {
    if (!page) {
        return;
    }
    const Campaign* campaign = saveGame;
    MissionEvents events;
    if (campaign) {
        page->score = campaign->GetScore();
        page->possible = static_cast<i16>(campaign->score.GetPossible());
        page->clock = campaign->clock;
        page->primaryAct = ActByte(campaign->primaryMissionAct);
        page->primaryStatus = static_cast<u8>(campaign->primaryActStatus);
        for (i32 i = 0; i < 2; ++i) {
            page->secondaryActs[i] = ActByte(campaign->secMissionAct[i]);
            page->secondaryStatus[i] = static_cast<u8>(campaign->secActStatus[i]);
        }
        events = campaign->events;
    }
    const i32 completed = events.movieAct;
    if (completed >= 0 && completed < kFirstSecondaryAct) {
        page->kind = 1;
        page->line = static_cast<u32>(completed);
    } else if (completed >= kFirstSecondaryAct && completed < kActCodes) {
        page->kind = static_cast<u32>(completed + 6);
        page->line = 2;
    } else if (events.orderAct >= 0 && events.orderAct < kActCodes) {
        page->kind = static_cast<u32>(events.orderAct + 6);
        page->line = (events.eventFlags & EventFlag::kEventStillShown) ? 1 : 0;
    } else {
        // An act above the last counts as none.
        MissionEvents ordinary = events;
        ordinary.orderAct = -1;
        ordinary.movieAct = -1;
        page->kind = static_cast<u32>(ChooseKind(ordinary));
        page->line = 0;
        GPK resource;
        const char* name = DiaryKindResource(page->kind);
        if (name[0] != '\0' && resource.Open(name) > 0) {
            page->line = mainSystem.Random(resource.GetCount());
            resource.Close();
        }
    }

    // The store is rewritten whole with the page appended; a store that does not read keeps
    // its bytes and gains the page at its end of whole records.
    std::vector<u8> bytes;
    const LoadFileResult read =
        LoadWholeFile(kDiaryStore, DiaryPageRecord::kSize * DiaryPageRecord::kMostPages, &bytes);
    bytes.resize(bytes.size() - bytes.size() % DiaryPageRecord::kSize);
    if (read != LoadFileResult::kLoaded && read != LoadFileResult::kNotOpened) {
        // A store too large or unreadable keeps its bytes.
        WriteLogLine("loadlog.txt", "  The diary could not be read; the page is not stored.");
    } else if (bytes.size() / DiaryPageRecord::kSize >= DiaryPageRecord::kMostPages) {
        WriteLogLine("loadlog.txt", "  The diary is full; the page is not stored.");
    } else {
        ByteWriter out(bytes);
        out.Seek(bytes.size());
        page->Save(out);
        if (SaveWholeFile(kDiaryStore, bytes) != 0) {
            WriteLogLine("loadlog.txt", "  The diary page could not be stored.");
        }
    }
    page->Clear();
    WriteLogLine("loadlog.txt", "Leaving DiaryPage::Build.");
}

void ResetMissionEvents(Campaign* campaign) {
    if (!campaign) {
        return;
    }
    campaign->events = MissionEvents{};
    campaign->events.orderAct = -1;
    campaign->events.movieAct = -1;
    campaign->events.playerCasualties = 0;
    campaign->events.germanCasualties = 0;
    campaign->events.eventFlags = 0;
}
