// Checks the include direction of the game's folders: a file may include headers of its own layer
// or of a lower one, never of a higher one, and no file anywhere includes a .cpp file. The order
// is the one LAYERS.md describes; tests, benchmarks and tools may include any layer.
//
// Usage: zan_layer_check SOURCE_DIR. Prints one line per fault and exits with 1 when there is any.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lowest first. A file belongs to the layer with the longest matching folder.
// model/ and rules/ (but rules/orders/) build one library, the simulation; within it the map
// model stays below the rules that run on it.
const std::vector<std::string> kLayers = {
    "base/",         "platform/",  "engine/util/", "engine/display/", "engine/ui/",
    "engine/app/",   "net/relay/", "model/",       "rules/",          "tactical/",
    "rules/orders/", "campaign/",  "net/",         "game/",
};

// Folders outside the rule of direction; only the .cpp rule applies to them.
const std::vector<std::string> kFree = {"tests/", "bench/", "tools/"};

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The layer's index, or -1 when the path lies in none.
int LayerOf(const std::string& path) {
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < kLayers.size(); ++i) {
        if (StartsWith(path, kLayers[i]) && kLayers[i].size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = kLayers[i].size();
        }
    }
    return best;
}

bool IsFree(const std::string& path) {
    for (const std::string& prefix : kFree) {
        if (StartsWith(path, prefix)) {
            return true;
        }
    }
    return false;
}

std::string LayerName(int layer) {
    std::string name = kLayers[static_cast<size_t>(layer)];
    name.pop_back();
    return name;
}

// The quoted name of an #include "..." line, or an empty string.
std::string QuotedInclude(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') {
        return {};
    }
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
        return {};
    }
    const size_t open = line.find('"', i + 7);
    if (open == std::string::npos) {
        return {};
    }
    const size_t close = line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

int CheckFile(const fs::path& root, const std::string& relative) {
    const int layer = LayerOf(relative);
    const bool free = IsFree(relative);
    std::ifstream in(root / relative);
    std::string line;
    int faults = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string included = QuotedInclude(line);
        if (included.empty()) {
            continue;
        }
        if (included.size() > 4 && included.compare(included.size() - 4, 4, ".cpp") == 0) {
            std::printf("%s:%d: includes the source file %s\n", relative.c_str(), number,
                        included.c_str());
            ++faults;
            continue;
        }
        if (free) {
            continue;
        }
        // A name beside the including file is its own folder's.
        const fs::path besides = fs::path(relative).parent_path() / included;
        if (fs::exists(root / besides)) {
            included = besides.lexically_normal().generic_string();
        }
        const int target = LayerOf(included);
        if (target < 0) {
            std::printf("%s:%d: includes %s, which is in no layer of the game\n", relative.c_str(),
                        number, included.c_str());
            ++faults;
        } else if (target > layer) {
            std::printf("%s:%d: includes %s, a higher layer (%s is below %s)\n", relative.c_str(),
                        number, included.c_str(), LayerName(layer).c_str(),
                        LayerName(target).c_str());
            ++faults;
        }
    }
    return faults;
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zan_layer_check SOURCE_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> tops = {"base",     "platform", "engine",   "model",
                                     "tactical", "rules",    "campaign", "net",
                                     "game",     "tests",    "bench",    "tools"};
    int faults = 0;
    int files = 0;
    for (const std::string& top : tops) {
        if (!fs::is_directory(root / top)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) {
                continue;
            }
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            if (!IsFree(relative) && LayerOf(relative) < 0) {
                std::printf("%s: lies in no layer of the game\n", relative.c_str());
                ++faults;
                continue;
            }
            faults += CheckFile(root, relative);
            ++files;
        }
    }
    std::printf("%d files checked, %d include faults\n", files, faults);
    return faults == 0 ? 0 : 1;
}
