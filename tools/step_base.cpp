// The base of the stand-in data set: "game.ini", the empty "save\" tree and the text packs.
//
// Text pack sources are tools/data/text/NAME.txt, written as UTF-8; each becomes
// "text\NAME.trc", one text per pack entry, in code page 1252 without terminating zeros. A
// source file is a list of entries, each started by a marker line
//     == N optional note
// where N counts up from 0 without gaps. The lines after a marker, up to the next marker, are
// the entry's text; their line ends are written as CR LF, and blank lines at the end of an entry
// are dropped. Lines before the first marker are comments. A character outside code page 1252
// or a zero byte stops the build.
#include "tools/databuild.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using databuild::Context;

void WriteGameIni(const Context& context) {
    // InstallType 2: every data path is relative to the working directory. The directories are
    // ".\" so that the tile and sound folders, which always use the destination directory, are
    // found there too.
    const std::string ini = "[Options]\r\n"
                            "soundFXVolume=80\r\n"
                            "musicVolume=80\r\n"
                            "voiceVolume=80\r\n"
                            "ContrastAdjustment=100\r\n"
                            "BrightnessAdjustment=100\r\n"
                            "GammaAdjustment=100\r\n"
                            "Difficulty=1\r\n"
                            "\r\n"
                            "[Install]\r\n"
                            "InstallType=2\r\n"
                            "DestinationDirectory=.\\\r\n"
                            "SourceDirectory=.\\\r\n";
    databuild::WriteText(context.Out("game.ini"), ini);
}

void MakeSaveTree(const Context& context) {
    std::vector<std::string> folders = {"save",          "save\\game",   "save\\barracks",
                                        "save\\qm",      "save\\armory", "save\\assembly",
                                        "save\\airfield"};
    for (int slot = 0; slot <= 13; ++slot) {
        folders.push_back("save\\game\\save" + std::to_string(slot));
    }
    for (const std::string& folder : folders) {
        databuild::MakeDirectory(context.Out(folder));
    }
}

// The code page 1252 byte of a Unicode code point, or -1.
int ToCp1252(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    static const std::map<uint32_t, int> high = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F}};
    auto it = high.find(cp);
    return it == high.end() ? -1 : it->second;
}

std::vector<uint8_t> Utf8ToCp1252(const std::string& text, const std::string& where) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        uint32_t cp = 0;
        size_t extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            databuild::Fail(where + ": not UTF-8");
        }
        if (extra && i + extra >= text.size()) {
            databuild::Fail(where + ": truncated UTF-8");
        }
        for (size_t k = 1; k <= extra; ++k) {
            const uint8_t next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                databuild::Fail(where + ": not UTF-8");
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        i += extra + 1;
        if (cp == 0) {
            databuild::Fail(where + ": zero byte in a text");
        }
        const int byte = ToCp1252(cp);
        if (byte < 0) {
            databuild::Fail(where + ": character outside code page 1252");
        }
        out.push_back(static_cast<uint8_t>(byte));
    }
    return out;
}

std::vector<std::vector<uint8_t>> ParseTextSource(const std::string& source,
                                                  const std::string& name) {
    std::vector<std::vector<std::string>> entries;
    size_t start = 0;
    int lineNumber = 0;
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) {
            end = source.size();
        }
        std::string line = source.substr(start, end - start);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("== ", 0) == 0) {
            const std::string rest = line.substr(3);
            const size_t digits = rest.find_first_not_of("0123456789");
            const std::string number = rest.substr(0, digits);
            if (number.empty() || std::stoul(number) != entries.size()) {
                databuild::Fail(name + ":" + std::to_string(lineNumber) +
                                ": entries must be numbered 0, 1, 2... in order");
            }
            entries.emplace_back();
        } else if (!entries.empty()) {
            entries.back().push_back(line);
        }
        if (end == source.size()) {
            break;
        }
        start = end + 1;
    }
    std::vector<std::vector<uint8_t>> packEntries;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::vector<std::string>& lines = entries[i];
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        std::string text;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (k) {
                text += "\r\n";
            }
            text += lines[k];
        }
        packEntries.push_back(Utf8ToCp1252(text, name + " entry " + std::to_string(i)));
    }
    return packEntries;
}

void WriteTextPacks(const Context& context) {
    const std::filesystem::path dir = context.Source("text");
    if (!std::filesystem::is_directory(dir)) {
        return;
    }
    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            sources.push_back(entry.path());
        }
    }
    std::sort(sources.begin(), sources.end());
    for (const auto& path : sources) {
        const std::vector<uint8_t> bytes = databuild::ReadFile(path.string());
        const std::string source(bytes.begin(), bytes.end());
        const std::string name = path.filename().string();
        databuild::WritePack(context.Out("text\\" + path.stem().string() + ".trc"),
                             ParseTextSource(source, name));
    }
}

void BuildBase(const Context& context) {
    WriteGameIni(context);
    MakeSaveTree(context);
    WriteTextPacks(context);
}

} // namespace

ZAN_DATA_STEP("10-base", BuildBase);
