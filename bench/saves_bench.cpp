// The saved games against a plain copy of the same bytes: a full campaign set (42 saved maps of
// the size of the largest stand-in map with a full stick, the campaign, the mission, 127 diary
// pages) written into a slot and loaded back, and a diary page appended to 126; beside them
// CopyFileA of the same files, without and with a flush of each.
#include "base/bytes.h"
#include "campaign/saves/saved_games.h"
#include "campaign/saves/slot_writer.h"
#include "model/scenario/campaign.h"
#include "model/scenario/diary_page.h"
#include "model/scenario/mission.h"
#include "model/scenario/scenario.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMapBytes = 72 * 1024;
constexpr int kPages = 127;

// A scratch working directory with the working set and the slot folders, left at the end.
class ScratchSet {
public:
    ScratchSet() {
        previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "zan-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
        fs::current_path(path);
        fs::create_directories("save/game");
        fs::create_directories("copy");
        for (int slot = 0; slot < kGameSlots; ++slot) {
            fs::create_directories("save/game/save" + std::to_string(slot));
        }
        std::vector<u8> map;
        ByteWriter out(map);
        SaveGameHeader header;
        header.Write(out);
        out.Text("scn\\scn193.scn", 256);
        map.resize(kMapBytes, 0x5A);
        for (int i = 0; i < 42; ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "save\\m%02d.tsm", i);
            WriteFile(name, map);
        }
        Campaign campaign;
        campaign.diaryPageCount = kPages;
        campaign.landingPending = 0;
        campaign.Save();
        Mission(0).Save();
        WritePrivateProfileStringA("SaveGame", "Section", "1", kWorkingIni);
        WritePrivateProfileStringA("SaveGame", "Description", "Bench", kWorkingIni);
        pages.clear();
        ByteWriter diary(pages);
        DiaryPage page;
        page.kind = 14;
        for (int i = 0; i < 24; ++i) {
            page.AppendLine(i % 3, "Private First Class Somebody");
        }
        for (int i = 0; i < kPages; ++i) {
            page.Save(diary);
        }
        WriteFile(kDiaryStore, pages);
    }
    ~ScratchSet() {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    static void WriteFile(const char* name, const std::vector<u8>& bytes) {
        FILE* file = crt::fopen(name, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // The files of a full slot, by name.
    static std::vector<SlotFile> FullSet() {
        std::vector<SlotFile> files = ReadWorkingFiles();
        std::vector<u8> diary;
        LoadWholeFileInto(kDiaryStore, &diary);
        files.push_back(SlotFile{"pages.sav", diary});
        return files;
    }
    static void LoadWholeFileInto(const char* name, std::vector<u8>* out) {
        FILE* file = crt::fopen(name, "rb");
        out->clear();
        u8 chunk[65536];
        size_t got = 0;
        while (file && (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
            out->insert(out->end(), chunk, chunk + got);
        }
        if (file) {
            std::fclose(file);
        }
    }

    fs::path path;
    fs::path previous;
    std::vector<u8> pages;
};

std::vector<std::string> SetNames() {
    std::vector<std::string> names = {"save.ini", "campaign.sav", "mission.tsg", "pages.sav"};
    for (int i = 0; i < 42; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "m%02d.tsm", i);
        names.push_back(name);
    }
    return names;
}

// What SaveGame does once the working files are up to date: the whole set into a slot.
void BM_SaveGameFullSet(benchmark::State& state) {
    ScratchSet set;
    for (auto _ : state) {
        const std::vector<SlotFile> files = ScratchSet::FullSet();
        benchmark::DoNotOptimize(WriteSlot(3, files));
    }
}
BENCHMARK(BM_SaveGameFullSet)->Unit(benchmark::kMillisecond);

void BM_LoadGameFullSet(benchmark::State& state) {
    ScratchSet set;
    WriteSlot(3, ScratchSet::FullSet());
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadGameFromSlot(3));
    }
    delete saveGame;
    saveGame = nullptr;
}
BENCHMARK(BM_LoadGameFullSet)->Unit(benchmark::kMillisecond);

void CopySet(bool flush) {
    for (const std::string& name : SetNames()) {
        const std::string from = "save\\" + name;
        const std::string to = "copy\\" + name;
        CopyFileA(from.c_str(), to.c_str(), FALSE);
        if (flush) {
            FlushPathA(to.c_str());
        }
    }
    if (flush) {
        FlushPathA("copy");
    }
}

void BM_CopyFileFullSet(benchmark::State& state) {
    ScratchSet set;
    for (auto _ : state) {
        CopySet(false);
    }
}
BENCHMARK(BM_CopyFileFullSet)->Unit(benchmark::kMillisecond);

void BM_CopyFileFullSetFlushed(benchmark::State& state) {
    ScratchSet set;
    for (auto _ : state) {
        CopySet(true);
    }
}
BENCHMARK(BM_CopyFileFullSetFlushed)->Unit(benchmark::kMillisecond);

// The page of a map appended to a diary of 126 pages.
void BM_DiaryBuildAt127(benchmark::State& state) {
    ScratchSet set;
    const std::vector<u8> before(set.pages.begin(), set.pages.end() - DiaryPageRecord::kSize);
    saveGame = new Campaign();
    for (auto _ : state) {
        state.PauseTiming();
        ScratchSet::WriteFile(kDiaryStore, before);
        currentDiaryPage.AppendLine(0, "Pvt. Able");
        state.ResumeTiming();
        DiaryPage::Build(&currentDiaryPage);
    }
    delete saveGame;
    saveGame = nullptr;
}
BENCHMARK(BM_DiaryBuildAt127)->Unit(benchmark::kMillisecond);

void BM_CopyFileDiary127(benchmark::State& state) {
    ScratchSet set;
    for (auto _ : state) {
        CopyFileA(kDiaryStore, "copy\\pages.sav", FALSE);
    }
}
BENCHMARK(BM_CopyFileDiary127)->Unit(benchmark::kMillisecond);

void BM_CopyFileDiary127Flushed(benchmark::State& state) {
    ScratchSet set;
    for (auto _ : state) {
        CopyFileA(kDiaryStore, "copy\\pages.sav", FALSE);
        FlushPathA("copy\\pages.sav");
        FlushPathA("copy");
    }
}
BENCHMARK(BM_CopyFileDiary127Flushed)->Unit(benchmark::kMillisecond);

} // namespace
