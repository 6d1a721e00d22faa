// Scripted input for the headless backend: the commands of the file named by ZAN_SCRIPT, run
// against the virtual clock.
#include "platform/internal.h"

#include <cctype>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {

namespace {

// Turns a text script into a queue of commands and plays them as input events each time ScriptPump
// is called. SetScript parses the whole text through ParseLine and resets the shared queue
// position and script clock; Run then carries out one command at a time. A wait only moves dueMs
// forward, and the pump stops while that time has not come or while earlier input is still
// pending. If neither SetScript nor ClearScript ran before the first pump, the script comes from
// the environment. When the queue is used up, the program is asked to close.
enum class Kind {
    Wait,
    KeyDown,
    KeyUp,
    KeyTap,
    Type,
    Move,
    Click,
    RightClick,
    Press,
    Release,
    Snap,
    FocusOut,
    FocusIn,
    Sync,
    Stall,
    Close
};

struct Command {
    Kind kind = Kind::Close;
    int vk = 0;
    bool extended = false;
    int x = 0, y = 0;
    uint32_t ms = 0;
    std::string text;
};

// Only Running lets the pump execute commands. NotLoaded makes the first pump look at the
// environment; None and Done both leave it idle.
enum class State { NotLoaded, None, Running, Done };

State state = State::NotLoaded;
std::vector<Command> commands;
size_t nextCommand = 0;
// Script time, on the scale of elapsedMs, before which no further command runs; only a wait moves
// it after the start.
uint64_t dueMs = 0;
uint64_t elapsedMs = 0; // virtual time seen by the script, free of the 32-bit wrap
uint32_t lastNow = 0;
// Set while commands run, so that an event which leads back into ScriptPump returns at once
// instead of running later commands inside earlier ones.
bool pumping = false;

// The whole word must be a decimal number within the limits: "12x" stops at the x and is refused.
// A number too long for long is clamped by strtol and then fails the range test. On false, out is
// untouched.
bool ParseInt(const std::string& word, long min, long max, long* out) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || value < min || value > max) {
        return false;
    }
    *out = value;
    return true;
}

// Returns false when the verb, the number of words or a range does not fit. The command may be
// partly filled by then, so the caller must drop it.
bool ParseLine(const std::string& raw, Command* command) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    verb = detail::ToLower(verb);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    long a = 0, b = 0;
    if (verb == "wait" && words.size() == 1 && ParseInt(words[0], 0, 86400000, &a)) {
        command->kind = Kind::Wait;
        command->ms = static_cast<uint32_t>(a);
        return true;
    }
    if (verb == "key" && words.size() == 2) {
        std::string name = detail::ToLower(words[0]);
        // The right-hand Ctrl and Alt share their virtual key with the left ones and differ only
        // in the extended flag, so they are handled before the name lookup.
        if (name == "rcontrol" || name == "rctrl") {
            command->vk = VK_CONTROL;
            command->extended = true;
        } else if (name == "rmenu" || name == "ralt") {
            command->vk = VK_MENU;
            command->extended = true;
        } else {
            command->vk = detail::VirtualKeyFromName(words[0]);
        }
        std::string how = detail::ToLower(words[1]);
        if (command->vk < 0) {
            return false;
        }
        if (how == "down") {
            command->kind = Kind::KeyDown;
        } else if (how == "up") {
            command->kind = Kind::KeyUp;
        } else if (how == "tap") {
            command->kind = Kind::KeyTap;
        } else {
            return false;
        }
        return true;
    }
    if (verb == "type") {
        size_t at = line.find_first_not_of(" \t");
        // The text begins exactly one character after the verb, so further blanks are typed too:
        // "type  a" gives a space and an a. Trailing blanks are already gone.
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) {
            return false;
        }
        command->kind = Kind::Type;
        command->text = detail::Utf8To1252(line.substr(at + 1));
        return true;
    }
    if ((verb == "move" || verb == "click" || verb == "rclick" || verb == "press" ||
         verb == "release") &&
        words.size() == 2 && ParseInt(words[0], -100000, 100000, &a) &&
        ParseInt(words[1], -100000, 100000, &b)) {
        command->kind = verb == "move"      ? Kind::Move
                        : verb == "click"   ? Kind::Click
                        : verb == "press"   ? Kind::Press
                        : verb == "release" ? Kind::Release
                                            : Kind::RightClick;
        command->x = static_cast<int>(a);
        command->y = static_cast<int>(b);
        return true;
    }
    if (verb == "snap" && !words.empty()) {
        size_t at = line.find_first_not_of(" \t");
        at = line.find_first_of(" \t", at);
        command->kind = Kind::Snap;
        // The file name is the rest of the line, so it may contain blanks.
        command->text = line.substr(line.find_first_not_of(" \t", at));
        return true;
    }
    if (verb == "focus" && words.size() == 1) {
        std::string how = detail::ToLower(words[0]);
        if (how == "out" || how == "in") {
            command->kind = how == "out" ? Kind::FocusOut : Kind::FocusIn;
            return true;
        }
        return false;
    }
    if (verb == "sync" && words.empty()) {
        command->kind = Kind::Sync;
        return true;
    }
    if (verb == "stall" && words.size() == 1 && ParseInt(words[0], 0, 600000, &a)) {
        command->kind = Kind::Stall;
        command->ms = static_cast<uint32_t>(a);
        return true;
    }
    if (verb == "close" && words.empty()) {
        command->kind = Kind::Close;
        return true;
    }
    return false;
}

void Type(const std::string& text) {
    for (char c : text) {
        uint8_t ch = static_cast<uint8_t>(c);
        int vk = 0;
        bool shift = false;
        if (!detail::KeyForChar(ch, &vk, &shift)) {
            detail::CharEvent(ch);
            continue;
        }
        // Only letter keys are turned round; digits and punctuation keep their shift state.
        if (vk >= 'A' && vk <= 'Z' && detail::CapsLockOn()) {
            shift = !shift; // Caps Lock turns the case round
        }
        if (shift) {
            detail::KeyEvent(VK_SHIFT, true);
        }
        detail::KeyEvent(vk, true);
        detail::KeyEvent(vk, false);
        if (shift) {
            detail::KeyEvent(VK_SHIFT, false);
        }
    }
}

void Run(const Command& c) {
    switch (c.kind) {
    case Kind::Wait:
        // Counts from the moment the wait is reached, not from the previous due time: a wait of
        // 100 reached at 250 ends at 350.
        dueMs = elapsedMs + c.ms;
        break;
    case Kind::KeyDown:
        detail::KeyEvent(c.vk, true, c.extended);
        break;
    case Kind::KeyUp:
        detail::KeyEvent(c.vk, false, c.extended);
        break;
    case Kind::KeyTap:
        detail::KeyEvent(c.vk, true, c.extended);
        detail::KeyEvent(c.vk, false, c.extended);
        break;
    case Kind::Type:
        Type(c.text);
        break;
    case Kind::Move:
        detail::MouseMove(c.x, c.y);
        break;
    case Kind::Click:
    case Kind::RightClick:
        // The pointer moves first, so that the button events happen at the given position.
        detail::MouseMove(c.x, c.y);
        detail::MouseButton(c.kind == Kind::Click ? 0 : 1, true);
        detail::MouseButton(c.kind == Kind::Click ? 0 : 1, false);
        break;
    case Kind::Press:
    case Kind::Release:
        detail::MouseMove(c.x, c.y);
        detail::MouseButton(0, c.kind == Kind::Press);
        break;
    case Kind::Snap:
        WriteBmp24(c.text, LastPicture());
        break;
    case Kind::FocusOut:
        detail::FocusEvent(false);
        break;
    case Kind::FocusIn:
        detail::FocusEvent(true);
        break;
    case Kind::Sync:
        SyncSockets();
        break;
    case Kind::Stall:
        // Real time passes with nothing pumped: a slow machine as its peer sees it.
        std::this_thread::sleep_for(std::chrono::milliseconds(c.ms));
        break;
    case Kind::Close:
        RequestClose();
        break;
    }
}

// Leaves the state at None or Running, never NotLoaded, so the environment is read once.
void LoadFromEnvironment() {
    const char* name = std::getenv("ZAN_SCRIPT");
    if (name == nullptr || name[0] == '\0') {
        state = State::None;
        return;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        // Without its script the run can only end.
        std::fprintf(stderr, "Could not read the script %s\n", name);
        SetScript("");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    SetScript(text.str());
}

} // namespace

// Replaces the current script and restarts its clock at zero. Lines not understood are reported
// and counted in the result, while the others still run. Blank and # lines are skipped but
// numbered, so messages match the file.
int SetScript(const std::string& text) {
    commands.clear();
    nextCommand = 0;
    lastNow = NowMs();
    elapsedMs = 0;
    dueMs = 0;
    int errors = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        Command command;
        command.kind = Kind::Close;
        if (ParseLine(line.substr(first), &command)) {
            commands.push_back(command);
        } else {
            std::fprintf(stderr, "Script line %d not understood: %s\n", number, line.c_str());
            ++errors;
        }
    }
    state = State::Running;
    return errors;
}

namespace detail {

// Ends in None rather than NotLoaded, so a later pump does not load the environment's script.
void ClearScript() {
    commands.clear();
    nextCommand = 0;
    state = State::None;
}

void ScriptPump() {
    if (pumping) {
        return;
    }
    if (state == State::NotLoaded) {
        LoadFromEnvironment();
    }
    if (state != State::Running) {
        return;
    }
    pumping = true;
    uint32_t now = NowMs();
    // The unsigned 32-bit difference stays right across the clock's wrap: from 4294967290 to 10 it
    // adds 16.
    elapsedMs += static_cast<uint32_t>(now - lastNow);
    lastNow = now;
    while (state == State::Running && elapsedMs >= dueMs) {
        // Each command waits until the program has taken the input of the ones before it.
        bool isWait = nextCommand < commands.size() && commands[nextCommand].kind == Kind::Wait;
        // A wait starts even with input pending, so its time is not lengthened by a slow reader.
        // The end of the script does not count as a wait, so the close below also comes after the
        // last input is taken.
        if (!isWait && InputPending()) {
            break;
        }
        if (nextCommand == commands.size()) {
            state = State::Done;
            RequestClose();
            break;
        }
        Run(commands[nextCommand++]);
    }
    pumping = false;
}

} // namespace detail

} // namespace platform
