// Runs the real game headless for end-to-end tests: copies the built data set into a fresh
// directory, writes the input script there, starts the game in that directory with
// ZAN_VIDEO=headless and ZAN_SCRIPT set, and kills it after a timeout. Helpers read the files the
// run left behind (logs, saved files, "snap" pictures as 24-bit BMP).
//
//   auto run = rungame::RunGame("wait 100\nkey ESCAPE tap\n");
//   EXPECT_EQ(run.exitCode, 0);
//   std::string log = run.ReadText("eventlog.txt");
//   rungame::Bmp shot = run.ReadBmp("shot.bmp");
//
// The directory is removed when the result goes out of scope, unless ZAN_KEEP_TEST_DIRS is set.
// The game's standard output and error go to "zan-stdout.txt" and "zan-stderr.txt" there.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef ZAN_EXE_PATH
#error "run_game.h needs ZAN_EXE_PATH"
#endif
#ifndef ZAN_DATA_DIR
#error "run_game.h needs ZAN_DATA_DIR"
#endif

namespace rungame {

typedef std::vector<std::pair<std::string, std::string>> Environment;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A 24-bit uncompressed BMP read into top-down blue-green-red rows without padding.
struct Bmp {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
    Rgb Pixel(int x, int y) const {
        if (!ok || x < 0 || y < 0 || x >= width || y >= height) {
            return Rgb{-1, -1, -1};
        }
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return Rgb{bgr[i + 2], bgr[i + 1], bgr[i]};
    }
};

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::string();
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bmp ReadBmpFile(const std::string& path) {
    Bmp bmp;
    const std::string bytes = ReadTextFile(path);
    auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        return bmp;
    }
    const uint32_t dataOffset = u32(10);
    const int32_t width = static_cast<int32_t>(u32(18));
    const int32_t rawHeight = static_cast<int32_t>(u32(22));
    if (u16(28) != 24 || u32(30) != 0 || width <= 0 || width > 16384 || rawHeight == 0 ||
        rawHeight > 16384 || rawHeight < -16384) {
        return bmp;
    }
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    if (dataOffset + stride * height > bytes.size()) {
        return bmp;
    }
    bmp.width = width;
    bmp.height = height;
    bmp.bgr.resize(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const size_t row = dataOffset + stride * (bottomUp ? height - 1 - y : y);
        std::memcpy(&bmp.bgr[static_cast<size_t>(y) * width * 3], &bytes[row],
                    static_cast<size_t>(width) * 3);
    }
    bmp.ok = true;
    return bmp;
}

class RunResult {
public:
    RunResult() = default;
    RunResult(const RunResult&) = delete;
    RunResult& operator=(const RunResult&) = delete;
    RunResult(RunResult&& other) noexcept { *this = std::move(other); }
    RunResult& operator=(RunResult&& other) noexcept {
        Cleanup();
        exitCode = other.exitCode;
        timedOut = other.timedOut;
        signal = other.signal;
        dir = std::move(other.dir);
        other.dir.clear();
        return *this;
    }
    ~RunResult() { Cleanup(); }

    // The exit status when the program exited by itself, else -1.
    int exitCode = -1;
    // The program was killed because it ran longer than the timeout.
    bool timedOut = false;
    // The signal that ended the program (0 when it exited normally).
    int signal = 0;
    // The working directory of the run.
    std::string dir;

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string ReadText(const std::string& name) const { return ReadTextFile(Path(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    Bmp ReadBmp(const std::string& name) const { return ReadBmpFile(Path(name)); }

private:
    void Cleanup() {
        if (!dir.empty() && !std::getenv("ZAN_KEEP_TEST_DIRS")) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        dir.clear();
    }
};

// Makes a fresh copy of the data set and returns its path.
inline std::string MakeRunDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zan-run-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        return std::string();
    }
    std::string dir(buffer.data());
    std::error_code error;
    std::filesystem::copy(ZAN_DATA_DIR, dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          error);
    return dir;
}

// Runs the game in an existing directory (for example one prepared with MakeRunDirectory and
// then changed by the test). The result takes over the directory.
inline RunResult RunGameIn(const std::string& dir, const std::string& script,
                           const Environment& environment = {}, int timeoutSeconds = 60,
                           const std::vector<std::string>& arguments = {}) {
    RunResult result;
    result.dir = dir;
    if (dir.empty()) {
        return result;
    }
    const std::string scriptPath = dir + "/zan-test-script.txt";
    {
        std::ofstream out(scriptPath, std::ios::binary | std::ios::trunc);
        out << script;
    }
    const std::string exe = ZAN_EXE_PATH;
    std::vector<std::string> argStrings{exe};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());

    const pid_t pid = fork();
    if (pid < 0) {
        return result;
    }
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        const int outFd = open("zan-stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open("zan-stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd >= 0) {
            dup2(outFd, 1);
            close(outFd);
        }
        if (errFd >= 0) {
            dup2(errFd, 2);
            close(errFd);
        }
        setenv("ZAN_VIDEO", "headless", 1);
        setenv("ZAN_SCRIPT", scriptPath.c_str(), 1);
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        for (auto& a : argStrings) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0) {
            return result;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

// The two screen depths a run can get: the 24-bit screen the game asks for first, and the 16-bit
// fall-back it takes when 24 bits are refused (ZAN_NO24). pitchLine is what the graphics log says
// once the screen of that depth is built.
struct DepthMode {
    const char* name;
    Environment environment;
    const char* pitchLine;
};

inline const std::vector<DepthMode>& BothDepths() {
    static const std::vector<DepthMode> modes{
        {"24-bit", {}, "Pitch is being returned by Lock() as 1920."},
        {"16-bit", {{"ZAN_NO24", "1"}}, "Pitch is being returned by Lock() as 1280."},
    };
    return modes;
}

// Copies the data set into a fresh directory and runs the game there with the script.
inline RunResult RunGame(const std::string& script, const Environment& environment = {},
                         int timeoutSeconds = 60, const std::vector<std::string>& arguments = {}) {
    return RunGameIn(MakeRunDirectory(), script, environment, timeoutSeconds, arguments);
}

} // namespace rungame
