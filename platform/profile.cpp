// Private-profile (INI) files with the Windows semantics: sections and keys found whatever their
// case, defaults, the value's leading integer, truncation to the caller's buffer, and writes that
// change one line and keep every other line, comment and blank line byte for byte.
#include "platform/internal.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Line {
    std::string text;   // without its line end
    std::string ending; // "\r\n", "\n" or "" (the last line of a file without a final line end)
};

// The file's lines; none when it cannot be read.
std::vector<Line> ReadLines(const std::string& path) {
    std::vector<Line> lines;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return lines;
    }
    std::string data;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        data.append(buffer, got);
    }
    std::fclose(f);
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        Line line;
        if (end == std::string::npos) {
            line.text = data.substr(start);
            start = data.size();
        } else {
            line.text = data.substr(start, end - start);
            line.ending = "\n";
            start = end + 1;
        }
        if (!line.ending.empty() && !line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.ending = "\r\n";
        }
        lines.push_back(line);
    }
    return lines;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) {
        --e;
    }
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b) {
    return platform::detail::EqualNoCase(a, Trim(b));
}

// A line without the UTF-8 byte-order mark an editor may have put at the start of the file.
std::string WithoutMark(const std::string& text) {
    return text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
}

// The section a line opens ("[name]"), or false.
bool SectionOf(const std::string& text, std::string* name) {
    std::string t = Trim(WithoutMark(text));
    if (t.empty() || t[0] != '[') {
        return false;
    }
    size_t close = t.find(']');
    *name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key and value of a "key=value" line, or false.
bool EntryOf(const std::string& text, std::string* key, std::string* value) {
    size_t eq = text.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    *key = Trim(WithoutMark(text.substr(0, eq)));
    std::string v = Trim(text.substr(eq + 1));
    // A value in a matching pair of quotes is given without them.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) {
        v = v.substr(1, v.size() - 2);
    }
    *value = v;
    return true;
}

// Index range [begin, end) of the lines after the header of the first section with that name;
// begin is -1 when there is none.
void FindSection(const std::vector<Line>& lines, const char* section, int* header, int* end) {
    *header = -1;
    *end = static_cast<int>(lines.size());
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!SectionOf(lines[i].text, &name)) {
            continue;
        }
        if (*header >= 0) {
            *end = static_cast<int>(i);
            return;
        }
        if (SameName(name, section)) {
            *header = static_cast<int>(i);
        }
    }
}

// Copies text into out (size bytes) the way the profile functions do: at most size - 1
// characters and a NUL; returns the number copied.
DWORD CopyOut(const std::string& text, LPSTR out, DWORD size) {
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

// A list of names, each NUL-ended, the whole ended by a second NUL; cut so that it fits.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD size) {
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    std::string all;
    for (const std::string& n : names) {
        all += n;
        all += '\0';
    }
    if (all.size() > size - 2) {
        all.resize(size - 2);
        std::memcpy(out, all.data(), all.size());
        out[size - 2] = '\0';
        out[size - 1] = '\0';
        return size - 2;
    }
    std::memcpy(out, all.data(), all.size());
    out[all.size()] = '\0';
    if (all.empty()) {
        out[1] = '\0';
    }
    return static_cast<DWORD>(all.size());
}

bool WriteLines(const std::string& path, const std::vector<Line>& lines) {
    std::string data;
    for (const Line& line : lines) {
        data += line.text;
        data += line.ending;
    }
    // Written beside the file and renamed over it, so a failed write never leaves half a file.
    std::string temp = path + ".new";
    if (!platform::detail::AllowFileChange(temp)) {
        return false;
    }
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || !platform::detail::AllowFileChange(path) ||
        std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// The runtime's string-to-integer conversion with base 0: blanks, a sign, then "0x", "0o" or
// "0b" for hexadecimal, octal or binary, else decimal digits, up to the first other character.
UINT LeadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        char p = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        if (p == 'x') {
            base = 16;
        } else if (p == 'o') {
            base = 8;
        } else if (p == 'b') {
            base = 2;
        }
        if (base != 10) {
            i += 2;
        }
    }
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        int c = std::tolower(static_cast<unsigned char>(text[i]));
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                               DWORD size, LPCSTR fileName) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    std::string path = platform::MapPath(fileName);
    std::vector<Line> lines;
    if (!path.empty()) {
        lines = ReadLines(path);
    }
    std::string name, k, v;
    if (section == nullptr) {
        std::vector<std::string> names;
        for (const Line& line : lines) {
            if (SectionOf(line.text, &name)) {
                names.push_back(name);
            }
        }
        return CopyList(names, out, size);
    }
    int header, end;
    FindSection(lines, section, &header, &end);
    if (key == nullptr) {
        std::vector<std::string> names;
        for (int i = header + 1; header >= 0 && i < end; ++i) {
            if (EntryOf(lines[i].text, &k, &v)) {
                names.push_back(k);
            }
        }
        return CopyList(names, out, size);
    }
    for (int i = header + 1; header >= 0 && i < end; ++i) {
        if (EntryOf(lines[i].text, &k, &v) && SameName(k, key)) {
            return CopyOut(v, out, size);
        }
    }
    // The default loses its trailing blanks.
    std::string fallback = defaultValue != nullptr ? defaultValue : "";
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) {
        fallback.pop_back();
    }
    return CopyOut(fallback, out, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (section == nullptr || key == nullptr) {
        return static_cast<UINT>(defaultValue);
    }
    // Read as Windows does, into a buffer of 30 characters.
    char buffer[30];
    if (GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, fileName) == 0) {
        return static_cast<UINT>(defaultValue);
    }
    return LeadingInteger(buffer);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (section == nullptr) {
        return key == nullptr && value == nullptr ? TRUE : FALSE;
    }
    std::string path = platform::MapPath(fileName);
    if (path.empty()) {
        return FALSE;
    }
    std::vector<Line> lines = ReadLines(path);
    int header, end;
    FindSection(lines, section, &header, &end);
    if (key == nullptr) {
        // No key: the whole section goes.
        if (header < 0) {
            return TRUE;
        }
        lines.erase(lines.begin() + header, lines.begin() + end);
        return WriteLines(path, lines) ? TRUE : FALSE;
    }
    std::string k, v;
    int found = -1;
    for (int i = header + 1; header >= 0 && i < end; ++i) {
        if (EntryOf(lines[i].text, &k, &v) && SameName(k, key)) {
            found = i;
            break;
        }
    }
    if (value == nullptr) {
        // No value: the key goes.
        if (found < 0) {
            return TRUE;
        }
        lines.erase(lines.begin() + found);
        return WriteLines(path, lines) ? TRUE : FALSE;
    }
    if (found >= 0) {
        // The line keeps the key as the file spells it.
        EntryOf(lines[found].text, &k, &v);
        lines[found].text = k + "=" + value;
        lines[found].ending = "\r\n";
        return WriteLines(path, lines) ? TRUE : FALSE;
    }
    Line entry{Trim(key) + "=" + value, "\r\n"};
    if (header >= 0) {
        // After the section's last line that is not blank.
        int at = end;
        while (at > header + 1 && Trim(lines[at - 1].text).empty()) {
            --at;
        }
        if (lines[at - 1].ending.empty()) {
            lines[at - 1].ending = "\r\n";
        }
        lines.insert(lines.begin() + at, entry);
    } else {
        if (!lines.empty() && lines.back().ending.empty()) {
            lines.back().ending = "\r\n";
        }
        lines.push_back(Line{"[" + Trim(section) + "]", "\r\n"});
        lines.push_back(entry);
    }
    return WriteLines(path, lines) ? TRUE : FALSE;
}
