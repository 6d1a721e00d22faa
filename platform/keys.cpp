// The keyboard as a PC with a US layout sees it: scan codes, the characters keys make, key names,
// and code page 1252.
#include "platform/internal.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform::detail {

namespace {

// Letters in scan-code order, row by row.
const char* const kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Scan code of each row's first letter, matched by index with kLetterRows. Codes run on without
// gaps inside a row, so E, third in the first row, is 0x10 + 2 = 0x12.
const int kLetterRowStart[] = {0x10, 0x1E, 0x2C};

// The scan code alone does not identify a key: Home and keypad 7 are both 0x47, and only the
// extended flag tells them apart.
struct KeyScan {
    int vk;
    int scan;
    bool extended;
};

// Holds just the keys whose code ScanCode does not work out by arithmetic. Letters, digits and F1
// to F10 are absent, so a lookup for them finds nothing.
const KeyScan kScanTable[] = {
    {VK_ESCAPE, 0x01, false},
    {VK_OEM_MINUS, 0x0C, false},
    {VK_OEM_PLUS, 0x0D, false},
    {VK_BACK, 0x0E, false},
    {VK_TAB, 0x0F, false},
    {VK_OEM_4, 0x1A, false},
    {VK_OEM_6, 0x1B, false},
    {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false},
    {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},
    {VK_OEM_3, 0x29, false},
    {VK_SHIFT, 0x2A, false},
    {VK_OEM_5, 0x2B, false},
    {VK_OEM_COMMA, 0x33, false},
    {VK_OEM_PERIOD, 0x34, false},
    {VK_OEM_2, 0x35, false},
    {VK_MULTIPLY, 0x37, false},
    {VK_MENU, 0x38, false},
    {VK_SPACE, 0x39, false},
    {VK_CAPITAL, 0x3A, false},
    {VK_PAUSE, 0x45, false},
    {VK_NUMLOCK, 0x45, true},
    {VK_SCROLL, 0x46, false},
    {VK_HOME, 0x47, true},
    {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},
    {VK_SUBTRACT, 0x4A, false},
    {VK_LEFT, 0x4B, true},
    {VK_RIGHT, 0x4D, true},
    {VK_ADD, 0x4E, false},
    {VK_END, 0x4F, true},
    {VK_DOWN, 0x50, true},
    {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},
    {VK_DELETE, 0x53, true},
    {VK_DECIMAL, 0x53, false},
    {VK_DIVIDE, 0x35, true},
    {VK_SNAPSHOT, 0x37, true},
    {VK_F11, 0x57, false},
    {VK_F12, 0x58, false},
    // The keypad's digits, Num Lock on.
    {VK_NUMPAD0 + 7, 0x47, false},
    {VK_NUMPAD0 + 8, 0x48, false},
    {VK_NUMPAD0 + 9, 0x49, false},
    {VK_NUMPAD0 + 4, 0x4B, false},
    {VK_NUMPAD0 + 5, 0x4C, false},
    {VK_NUMPAD0 + 6, 0x4D, false},
    {VK_NUMPAD0 + 1, 0x4F, false},
    {VK_NUMPAD0 + 2, 0x50, false},
    {VK_NUMPAD0 + 3, 0x51, false},
    {VK_NUMPAD0 + 0, 0x52, false},
};

// Returns a pointer into the static table, or null for a key without an entry; both callers test
// for null.
const KeyScan* FindScan(int vk) {
    for (const KeyScan& k : kScanTable) {
        if (k.vk == vk) {
            return &k;
        }
    }
    return nullptr;
}

// The punctuation keys: unshifted and shifted character.
struct OemKey {
    int vk;
    char plain;
    char shifted;
};
// Read in both directions: CharForKey searches by key, KeyForChar by either character. A character
// must therefore stand in one entry only, or the first one wins.
const OemKey kOemKeys[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};

// Indexed by the digit on the key: Shift+2 gives element 2, '@'. KeyForChar turns the position
// back into the digit, so the order matters.
const char kShiftedDigits[] = ")!@#$%^&*(";

struct NamedKey {
    const char* name;
    int vk;
};
// Names must be in upper case and without the VK_ prefix, because VirtualKeyFromName folds and
// strips its input before comparing. Several names may lead to one key.
const NamedKey kNamedKeys[] = {
    {"LBUTTON", VK_LBUTTON},
    {"RBUTTON", VK_RBUTTON},
    {"BACK", VK_BACK},
    {"BACKSPACE", VK_BACK},
    {"TAB", VK_TAB},
    {"RETURN", VK_RETURN},
    {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL},
    {"CTRL", VK_CONTROL},
    {"MENU", VK_MENU},
    {"ALT", VK_MENU},
    {"PAUSE", VK_PAUSE},
    {"CAPITAL", VK_CAPITAL},
    {"CAPSLOCK", VK_CAPITAL},
    {"ESCAPE", VK_ESCAPE},
    {"ESC", VK_ESCAPE},
    {"SPACE", VK_SPACE},
    {"PRIOR", VK_PRIOR},
    {"PAGEUP", VK_PRIOR},
    {"NEXT", VK_NEXT},
    {"PAGEDOWN", VK_NEXT},
    {"END", VK_END},
    {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},
    {"UP", VK_UP},
    {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},
    {"SNAPSHOT", VK_SNAPSHOT},
    {"PRINTSCREEN", VK_SNAPSHOT},
    {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},
    {"MULTIPLY", VK_MULTIPLY},
    {"ADD", VK_ADD},
    {"SUBTRACT", VK_SUBTRACT},
    {"DECIMAL", VK_DECIMAL},
    {"DIVIDE", VK_DIVIDE},
    {"NUMLOCK", VK_NUMLOCK},
    {"SCROLL", VK_SCROLL},
    {"OEM_1", VK_OEM_1},
    {"OEM_PLUS", VK_OEM_PLUS},
    {"OEM_COMMA", VK_OEM_COMMA},
    {"OEM_MINUS", VK_OEM_MINUS},
    {"OEM_PERIOD", VK_OEM_PERIOD},
    {"OEM_2", VK_OEM_2},
    {"OEM_3", VK_OEM_3},
    {"OEM_4", VK_OEM_4},
    {"OEM_5", VK_OEM_5},
    {"OEM_6", VK_OEM_6},
    {"OEM_7", VK_OEM_7},
};

// Unicode code points of 1252's bytes 0x80..0x9F (0 where the byte is unassigned).
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

int ScanCode(int vk) {
    if (vk >= 'A' && vk <= 'Z') {
        for (int row = 0; row < 3; ++row) {
            // vk is a capital letter here, so the search cannot hit the string's terminator. S is
            // found in the second row at offset 1, giving 0x1E + 1 = 0x1F.
            const char* p = std::strchr(kLetterRows[row], vk);
            if (p != nullptr) {
                return kLetterRowStart[row] + static_cast<int>(p - kLetterRows[row]);
            }
        }
    }
    if (vk >= '1' && vk <= '9') {
        return 0x02 + (vk - '1');
    }
    // Zero sits to the right of 9 on the keyboard, so its code follows 9's 0x0A instead of
    // preceding 1's 0x02.
    if (vk == '0') {
        return 0x0B;
    }
    // F1 to F10 are consecutive, 0x3B to 0x44. F11 and F12 lie elsewhere and come from the table.
    if (vk >= VK_F1 && vk <= VK_F10) {
        return 0x3B + (vk - VK_F1);
    }
    const KeyScan* k = FindScan(vk);
    return k != nullptr ? k->scan : 0;
}

// Right Ctrl, right Alt and the keypad's Enter share their virtual key with a plain one, so this
// returns false for them; KeyEvent learns of those through its own extended argument.
bool IsExtendedKey(int vk) {
    const KeyScan* k = FindScan(vk);
    return k != nullptr && k->extended;
}

int CharForKey(int vk, bool shift, bool ctrl, bool alt, bool caps) {
    if (alt) {
        return -1;
    }
    // These keys ignore Shift and Caps Lock. They must be handled before the general Ctrl test
    // below, since Backspace and Enter make a different character with Ctrl and several others
    // keep theirs.
    switch (vk) {
    case VK_BACK:
        return ctrl ? 127 : 8;
    case VK_TAB:
        return ctrl ? -1 : 9;
    case VK_RETURN:
        return ctrl ? 10 : 13;
    case VK_ESCAPE:
        return 27;
    case VK_SPACE:
        return ' ';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter makes control codes 1 to 26 whatever Shift and Caps Lock say: Ctrl+C
        // is 3.
        if (ctrl) {
            return vk - 'A' + 1;
        }
        // Shift and Caps Lock cancel each other: either one alone gives a capital, both together a
        // small letter.
        return (shift != caps) ? vk : vk - 'A' + 'a';
    }
    if (ctrl) {
        return -1;
    }
    if (vk >= '0' && vk <= '9') {
        return shift ? kShiftedDigits[vk - '0'] : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return '0' + (vk - VK_NUMPAD0);
    }
    for (const OemKey& k : kOemKeys) {
        if (k.vk == vk) {
            return static_cast<unsigned char>(shift ? k.shifted : k.plain);
        }
    }
    return -1;
}

// The reverse of CharForKey with Caps Lock off. shift is written on every call, vk only when the
// result is true. Keypad keys are not chosen: '*' comes back as Shift+8.
bool KeyForChar(uint8_t ch, int* vk, bool* shift) {
    *shift = false;
    if (ch >= 'a' && ch <= 'z') {
        *vk = ch - 'a' + 'A';
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        *vk = ch;
        *shift = true;
        return true;
    }
    if (ch >= '0' && ch <= '9') {
        *vk = ch;
        return true;
    }
    switch (ch) {
    case 8:
        *vk = VK_BACK;
        return true;
    case 9:
        *vk = VK_TAB;
        return true;
    case 10:
    case 13:
        *vk = VK_RETURN;
        return true;
    case 27:
        *vk = VK_ESCAPE;
        return true;
    case ' ':
        *vk = VK_SPACE;
        return true;
    default:
        break;
    }
    // strchr also finds the terminator, so without the test for 0 a null character would count as
    // position 10 and yield a key past '9'.
    if (const char* p = std::strchr(kShiftedDigits, ch); p != nullptr && ch != 0) {
        *vk = '0' + static_cast<int>(p - kShiftedDigits);
        *shift = true;
        return true;
    }
    for (const OemKey& k : kOemKeys) {
        if (static_cast<char>(ch) == k.plain || static_cast<char>(ch) == k.shifted) {
            *vk = k.vk;
            *shift = static_cast<char>(ch) == k.shifted;
            return true;
        }
    }
    return false;
}

int VirtualKeyFromName(const std::string& rawName) {
    std::string name;
    for (char c : rawName) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (name.rfind("VK_", 0) == 0) {
        name = name.substr(3);
    }
    if (name.empty()) {
        return -1;
    }
    // Letter and digit keys have their ASCII code as virtual key. This comes before the number
    // parsing, so "5" means the 5 key (0x35), while "0x05" means virtual key 5.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return name[0];
    }
    if (std::isdigit(static_cast<unsigned char>(name[0]))) {
        char* end = nullptr;
        // Base 0 accepts decimal, hexadecimal with 0x and octal with a leading 0: "27" and "0x1B"
        // are both Escape, "010" is 8. Trailing characters or a value outside 1 to 254 give -1.
        long value = std::strtol(name.c_str(), &end, 0);
        if (*end != '\0' || value < 1 || value > 254) {
            return -1;
        }
        return static_cast<int>(value);
    }
    // A lone "F" has already returned as the letter, so name[1] is a real character here.
    if (name[0] == 'F' && name.size() <= 3 && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 24) {
            return VK_F1 + n - 1;
        }
        return -1;
    }
    if (name.rfind("NUMPAD", 0) == 0 && name.size() == 7 &&
        std::isdigit(static_cast<unsigned char>(name[6]))) {
        return VK_NUMPAD0 + (name[6] - '0');
    }
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) {
            return k.vk;
        }
    }
    return -1;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is defined only for unsigned char values and EOF, so bytes from 0x80 up need the
        // cast where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Works on its own copy, so the caller's string stays as it was.
std::string ToLower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Utf8To1252(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int length = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length and the top bits of the code point. A stray
        // continuation byte or one from 0xF8 up matches no case and leaves length 0, which counts
        // as invalid.
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
        }
        // A sequence cut off by the end of the text is invalid, which also keeps the loop from
        // reading beyond it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 +
                // 0x29 = 0xE9.
                cp = (cp << 6) | (next & 0x3F);
            }
        }
        if (!valid) {
            // Not UTF-8: the byte is already a 1252 character.
            out += static_cast<char>(c);
            // Moves on by one byte only, so the bytes after it are examined afresh and may still
            // start a valid sequence.
            ++i;
            continue;
        }
        i += length;
        // From 0xA0 to 0xFF the 1252 byte equals the code point. Code points 0x80 to 0x9F are not
        // in the table below and are dropped.
        if (cp >= 0xA0 && cp <= 0xFF) {
            out += static_cast<char>(cp);
            continue;
        }
        for (int k = 0; k < 32; ++k) {
            // Unassigned bytes are stored as 0 and must be skipped, or a decoded 0 (from C0 80)
            // would match one of them. The euro sign, 0x20AC, is entry 0 and becomes byte 0x80.
            if (kCp1252High[k] != 0 && kCp1252High[k] == cp) {
                out += static_cast<char>(0x80 + k);
                break;
            }
        }
    }
    return out;
}

} // namespace platform::detail
