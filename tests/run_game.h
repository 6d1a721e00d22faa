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
// RunGamePair runs two games joined for the script command "sync"; FakePeer (below) stands for
// the other player of a two-player game with the test's own records.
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
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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

// Whether two pictures show the same pixels in a rectangle (inclusive bounds).
inline bool SameArea(const Bmp& a, const Bmp& b, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!(a.Pixel(x, y) == b.Pixel(x, y))) {
                return false;
            }
        }
    }
    return true;
}

// Pixels of a rectangle (inclusive bounds) that pass a test taking a const Rgb&. Pixels outside
// the picture are read as (-1, -1, -1).
template <class Pred>
int CountPixels(const Bmp& bmp, int left, int top, int right, int bottom, Pred match) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            n += match(bmp.Pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

// Pixels of exactly one colour in a rectangle (inclusive bounds).
inline int CountColour(const Bmp& bmp, int left, int top, int right, int bottom, Rgb colour) {
    return CountPixels(bmp, left, top, right, bottom,
                       [&colour](const Rgb& p) { return p == colour; });
}

// How many times what stands in text, counting overlapping ones ("aa" twice in "aaa").
inline int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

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

namespace detail {

// Starts the game in dir with the script; syncFd (>= 0) is handed on as ZAN_SYNC_FD and
// closeFd (>= 0) is closed in the child. The child's pid, or -1.
inline pid_t StartGame(const std::string& dir, const std::string& script,
                       const Environment& environment, const std::vector<std::string>& arguments,
                       int syncFd = -1, int closeFd = -1) {
    const std::string scriptPath = dir + "/zan-test-script.txt";
    {
        std::ofstream out(scriptPath, std::ios::binary | std::ios::trunc);
        out << script;
    }
    const std::string exe = ZAN_EXE_PATH;
    std::vector<std::string> argStrings{exe};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (closeFd >= 0) {
        close(closeFd);
    }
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
    if (syncFd >= 0) {
        setenv("ZAN_SYNC_FD", std::to_string(syncFd).c_str(), 1);
    }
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

// Waits for the started games until the deadline, then kills those still running.
inline void AwaitGames(const std::vector<pid_t>& pids, const std::vector<RunResult*>& results,
                       std::chrono::steady_clock::time_point deadline) {
    std::vector<bool> finished(pids.size(), false);
    size_t left = pids.size();
    while (left > 0) {
        for (size_t i = 0; i < pids.size(); ++i) {
            if (finished[i]) {
                continue;
            }
            int status = 0;
            pid_t done = pids[i] < 0 ? -1 : waitpid(pids[i], &status, WNOHANG);
            if (done == 0 && std::chrono::steady_clock::now() >= deadline) {
                kill(pids[i], SIGKILL);
                waitpid(pids[i], &status, 0);
                results[i]->timedOut = true;
                done = pids[i];
            }
            if (done == 0) {
                continue;
            }
            finished[i] = true;
            --left;
            if (done < 0) {
                continue;
            }
            if (WIFEXITED(status)) {
                results[i]->exitCode = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                results[i]->signal = WTERMSIG(status);
            }
        }
        if (left > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

} // namespace detail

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
    const pid_t pid = detail::StartGame(dir, script, environment, arguments);
    if (pid < 0) {
        return result;
    }
    detail::AwaitGames({pid}, {&result},
                       std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds));
    return result;
}

// Two games at once, each in its own copy of the data set with its own script, joined by one
// socket pair (ZAN_SYNC_FD) so that their scripts' "sync" lines meet; one time-out for both.
struct PairResult {
    RunResult first;
    RunResult second;
};

inline PairResult RunGamePair(const std::string& firstScript, const std::string& secondScript,
                              const Environment& environment = {}, int timeoutSeconds = 90,
                              const std::vector<std::string>& arguments = {}) {
    PairResult pair;
    pair.first.dir = MakeRunDirectory();
    pair.second.dir = MakeRunDirectory();
    int ends[2];
    if (pair.first.dir.empty() || pair.second.dir.empty() ||
        socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
        return pair;
    }
    const pid_t first =
        detail::StartGame(pair.first.dir, firstScript, environment, arguments, ends[0], ends[1]);
    const pid_t second =
        detail::StartGame(pair.second.dir, secondScript, environment, arguments, ends[1], ends[0]);
    close(ends[0]);
    close(ends[1]);
    detail::AwaitGames({first, second}, {&pair.first, &pair.second},
                       std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds));
    return pair;
}

// A stand-in for the other machine of a two-player game: at each of the game's script "sync"
// lines it first does what the test asked for that sync (connect to the game's port on
// loopback, send bytes, close), then answers the sync as a partner game would and takes what
// the game reports having sent it.
class FakePeer {
public:
    // At the game's sync number `sync` (from 0): connect when not yet connected, send bytes.
    void SendAt(int sync, const std::vector<uint8_t>& bytes) {
        steps.push_back({sync, bytes, false});
    }
    // At that sync: connect when not yet connected, then close.
    void CloseAt(int sync) { steps.push_back({sync, {}, true}); }

    RunResult Run(uint16_t gamePort, const std::string& script, const Environment& environment = {},
                  int timeoutSeconds = 60, const std::vector<std::string>& arguments = {}) {
        port = gamePort;
        RunResult result;
        result.dir = MakeRunDirectory();
        int ends[2];
        if (result.dir.empty() || socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
            return result;
        }
        const pid_t pid =
            detail::StartGame(result.dir, script, environment, arguments, ends[1], ends[0]);
        close(ends[1]);
        std::thread peer([this, fd = ends[0]] { Serve(fd); });
        detail::AwaitGames({pid}, {&result},
                           std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds));
        peer.join();
        close(ends[0]);
        if (socketFd >= 0) {
            close(socketFd);
        }
        return result;
    }

    // Everything the game sent the peer, in order.
    std::vector<uint8_t> received;

private:
    struct Step {
        int sync;
        std::vector<uint8_t> bytes;
        bool close;
    };

    static bool ReadAll(int fd, uint8_t* out, size_t n) {
        size_t have = 0;
        while (have < n) {
            const ssize_t got = read(fd, out + have, n - have);
            if (got <= 0) {
                return false;
            }
            have += static_cast<size_t>(got);
        }
        return true;
    }
    static void WriteAll(int fd, const uint8_t* bytes, size_t n) {
        size_t done = 0;
        while (done < n) {
            const ssize_t put = send(fd, bytes + done, n - done, MSG_NOSIGNAL);
            if (put <= 0) {
                return;
            }
            done += static_cast<size_t>(put);
        }
    }
    static uint16_t PortOf(int fd, bool peer) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        const int r = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                           : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        return r == 0 ? ntohs(address.sin_port) : 0;
    }

    void Connect() {
        if (socketFd >= 0 || closed) {
            return;
        }
        socketFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(socketFd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(socketFd);
            socketFd = -1;
            return;
        }
        localPort = PortOf(socketFd, false);
        remotePort = PortOf(socketFd, true);
    }

    void Serve(int fd) {
        for (int sync = 0;; ++sync) {
            uint8_t header[8];
            if (!ReadAll(fd, header, sizeof header)) {
                return;
            }
            const uint32_t count = header[4] | (header[5] << 8) | (header[6] << 16) |
                                   (static_cast<uint32_t>(header[7]) << 24);
            std::vector<uint8_t> body(static_cast<size_t>(count) * 13);
            if (!body.empty() && !ReadAll(fd, body.data(), body.size())) {
                return;
            }
            uint64_t gameSent = 0;
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* e = &body[i * 13];
                const uint16_t local = static_cast<uint16_t>(e[0] | (e[1] << 8));
                const uint16_t remote = static_cast<uint16_t>(e[2] | (e[3] << 8));
                uint64_t sent = 0;
                for (int b = 7; b >= 0; --b) {
                    sent = (sent << 8) | e[5 + b];
                }
                if (socketFd >= 0 && local == remotePort && remote == localPort) {
                    gameSent = sent;
                }
            }
            for (const Step& step : steps) {
                if (step.sync != sync) {
                    continue;
                }
                Connect();
                if (socketFd < 0) {
                    continue;
                }
                WriteAll(socketFd, step.bytes.data(), step.bytes.size());
                sentCount += step.bytes.size();
                if (step.close) {
                    shutdown(socketFd, SHUT_WR);
                    closed = true;
                }
            }
            std::vector<uint8_t> reply{'Z', 'S', 'Y', 'N', 0, 0, 0, 0};
            if (localPort != 0) {
                reply[4] = 1;
                const uint8_t entry[13] = {static_cast<uint8_t>(localPort),
                                           static_cast<uint8_t>(localPort >> 8),
                                           static_cast<uint8_t>(remotePort),
                                           static_cast<uint8_t>(remotePort >> 8),
                                           static_cast<uint8_t>(closed ? 1 : 0),
                                           static_cast<uint8_t>(sentCount),
                                           static_cast<uint8_t>(sentCount >> 8),
                                           static_cast<uint8_t>(sentCount >> 16),
                                           static_cast<uint8_t>(sentCount >> 24),
                                           0,
                                           0,
                                           0,
                                           0};
                reply.insert(reply.end(), entry, entry + 13);
            }
            WriteAll(fd, reply.data(), reply.size());
            // What the game sent before its sync.
            while (socketFd >= 0 && received.size() < gameSent) {
                uint8_t buffer[4096];
                const ssize_t got = recv(socketFd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                received.insert(received.end(), buffer, buffer + got);
            }
        }
    }

    std::vector<Step> steps;
    uint16_t port = 0;
    int socketFd = -1;
    bool closed = false;
    uint16_t localPort = 0;
    uint16_t remotePort = 0;
    uint64_t sentCount = 0;
};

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
