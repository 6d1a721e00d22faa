// Checks the direction of the links between the game's libraries: every symbol an archive leaves
// undefined must be defined in the archive itself, in an archive below it, or in a system library.
// A symbol defined only in an archive above it is a call upward that no interface carries; each
// one is named with the archive and object that need it and the archive and object that define it.
//
// Usage: zan_link_check NM ARCHIVE... (lowest layer first). NM is the nm program to read the
// archives with. Prints one line per fault and a count per pair of libraries, and exits with 1
// when there is any.
#include <cxxabi.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct Archive {
    std::string path;
    std::string name;                                        // the file name, for the report
    std::unordered_map<std::string, std::string> defined;    // symbol -> object defining it
    std::vector<std::pair<std::string, std::string>> needed; // (symbol, object needing it)
};

// Runs nm on one archive and answers its output, or false when nm could not be run.
bool ReadNm(const std::string& nm, const std::string& archive, std::string& output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // External symbols only, in the portable format, each line naming its object.
        execlp(nm.c_str(), nm.c_str(), "-P", "-g", "-A", archive.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The object's name out of "lib.a[object.o]:", or the whole prefix when it has no brackets.
std::string ObjectOf(const std::string& prefix) {
    const size_t open = prefix.rfind('[');
    const size_t close = prefix.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return prefix;
    }
    return prefix.substr(open + 1, close - open - 1);
}

// Reads one archive's lines: "lib.a[object.o]: symbol type [value size]".
bool Load(const std::string& nm, Archive& archive) {
    std::string output;
    if (!ReadNm(nm, archive.path, output)) {
        std::printf("%s: nm could not read it\n", archive.path.c_str());
        return false;
    }
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find("]: ");
        if (colon == std::string::npos) {
            continue;
        }
        const std::string object = ObjectOf(line.substr(0, colon + 1));
        const size_t nameStart = colon + 3;
        const size_t nameEnd = line.find(' ', nameStart);
        if (nameEnd == std::string::npos || nameEnd + 1 >= line.size()) {
            continue;
        }
        const std::string symbol = line.substr(nameStart, nameEnd - nameStart);
        const char type = line[nameEnd + 1];
        if (type == 'U') {
            archive.needed.emplace_back(symbol, object);
        } else if (type != 'w' && type != 'v') {
            // A weak reference that nothing defines is allowed to stay empty; all else defines.
            archive.defined.emplace(symbol, object);
        }
    }
    return true;
}

std::string Demangle(const std::string& symbol) {
    int status = 0;
    char* text = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
    if (status != 0 || text == nullptr) {
        return symbol;
    }
    std::string result = text;
    std::free(text);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zan_link_check NM ARCHIVE... (lowest layer first)\n");
        return 2;
    }
    const std::string nm = argv[1];
    std::vector<Archive> archives;
    for (int i = 2; i < argc; ++i) {
        Archive archive;
        archive.path = argv[i];
        archive.name = std::filesystem::path(archive.path).filename().string();
        if (!Load(nm, archive)) {
            return 2;
        }
        archives.push_back(std::move(archive));
    }

    int faults = 0;
    std::map<std::pair<size_t, size_t>, std::set<std::string>> pairs; // (from, to) -> symbols
    for (size_t i = 0; i < archives.size(); ++i) {
        std::unordered_set<std::string> reported;
        for (const auto& [symbol, object] : archives[i].needed) {
            bool below = false;
            for (size_t j = 0; j <= i && !below; ++j) {
                below = archives[j].defined.count(symbol) != 0;
            }
            if (below) {
                continue;
            }
            for (size_t j = i + 1; j < archives.size(); ++j) {
                const auto found = archives[j].defined.find(symbol);
                if (found == archives[j].defined.end()) {
                    continue;
                }
                if (reported.insert(symbol + "\n" + object).second) {
                    std::printf("%s (%s) needs %s, defined above it in %s (%s)\n",
                                archives[i].name.c_str(), object.c_str(), Demangle(symbol).c_str(),
                                archives[j].name.c_str(), found->second.c_str());
                    ++faults;
                }
                pairs[{i, j}].insert(symbol);
                break;
            }
        }
    }
    size_t upward = 0;
    for (const auto& [pair, symbols] : pairs) {
        std::printf("%s -> %s: %zu symbols\n", archives[pair.first].name.c_str(),
                    archives[pair.second].name.c_str(), symbols.size());
        upward += symbols.size();
    }
    std::printf("%zu archives checked, %zu symbols defined above the archive that needs them\n",
                archives.size(), upward);
    return faults == 0 ? 0 : 1;
}
