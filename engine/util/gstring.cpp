/*
 * Builds each replacement text in a fresh zero-filled buffer, then lets Adopt swap it in and free
 * the old one. Joined does the copying for construction from a text, assignment and append. Clear
 * leaves a null pointer behind, so code that reads the text goes through OrEmpty or tests for null
 * first. Copies follow the stored length, while Compare and ToInt stop at the first zero byte.
 */
#include "engine/util/gstring.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The extra zero byte keeps the text terminated however many of the length bytes get filled.
char* NewBuffer(size_t length) {
    char* buffer = new char[length + 1];
    std::memset(buffer, 0, length + 1);
    return buffer;
}

// A new buffer holding na bytes of a then nb bytes of b (zeros for a missing part).
char* Joined(const char* a, u32 na, const char* b = nullptr, u32 nb = 0) {
    // With na 3 and nb 2 this is 6 bytes: a at offset 0, b at offset 3, the terminator at 5.
    char* buffer = NewBuffer(static_cast<size_t>(na) + nb);
    if (a && na) {
        std::memcpy(buffer, a, na);
    }
    if (b && nb) {
        std::memcpy(buffer + na, b, nb);
    }
    return buffer;
}

const char* OrEmpty(const char* text) {
    return text ? text : "";
}

} // namespace

String::String() : text(NewBuffer(0)), length(0) {}

String::String(unsigned n) : text(NewBuffer(n)), length(n) {}

String::String(const char* source) {
    const char* s = OrEmpty(source);
    length = static_cast<u32>(std::strlen(s));
    text = Joined(s, length);
}

String::String(const String& other)
    : text(Joined(other.text, other.length)), length(other.length) {}

// Also fine after an explicit Clear, as delete[] on a null pointer does nothing.
String::~String() {
    Clear();
}

void String::Clear() {
    delete[] text;
    text = nullptr;
    length = 0;
}

void String::Adopt(char* buffer, u32 newLength) {
    char* old = text;
    text = buffer;
    length = newLength;
    delete[] old;
}

String& String::operator=(const String& other) {
    // The new buffer is filled before the old one goes, so s = s keeps its text.
    Adopt(Joined(other.text, other.length), other.length);
    return *this;
}

String& String::operator=(const char* source) {
    const char* s = OrEmpty(source);
    const u32 n = static_cast<u32>(std::strlen(s));
    Adopt(Joined(s, n), n);
    return *this;
}

String& String::operator=(int n) {
    // The longest 32-bit value, "-2147483648", needs 11 characters and the terminator.
    char digits[16];
    const int written = std::snprintf(digits, sizeof digits, "%d", n);
    return *this = (written > 0 ? digits : "");
}

String& String::operator+=(const String& other) {
    const u32 add = other.text ? other.length : 0;
    const u32 keep = text ? length : 0;
    // Both parts are copied before the old buffer goes, so s += s works: "ab" becomes "abab" with
    // length 4.
    Adopt(Joined(text, keep, other.text, add), keep + add);
    return *this;
}

String& String::operator+=(const char* source) {
    const char* s = OrEmpty(source);
    const u32 add = static_cast<u32>(std::strlen(s));
    const u32 keep = text ? length : 0;
    Adopt(Joined(text, keep, s, add), keep + add);
    return *this;
}

void String::RemoveLast() {
    // The length is unsigned, so decrementing it at 0 would wrap. The buffer keeps its size.
    if (length > 0 && text) {
        --length;
        text[length] = '\0';
    }
}

// Reads a leading number and ignores what follows: "12ab" gives 12, a text without leading digits
// 0.
i32 String::ToInt() const {
    return static_cast<i32>(std::atol(OrEmpty(text)));
}

// The source needs no terminator, but n bytes must be readable there.
void String::Assign(const char* source, u32 n) {
    Adopt(Joined(source, source ? n : 0), source ? n : 0);
}

int String::Compare(const char* other) const {
    return std::strcmp(OrEmpty(text), OrEmpty(other));
}

// The operators below test the sign of Compare, so a cleared text equals "".
bool operator==(const String& a, const String& b) {
    return a.Compare(b.text) == 0;
}
bool operator==(const String& a, const char* b) {
    return a.Compare(b) == 0;
}
bool operator<(const String& a, const String& b) {
    return a.Compare(b.text) < 0;
}
bool operator<(const String& a, const char* b) {
    return a.Compare(b) < 0;
}
bool operator>(const String& a, const String& b) {
    return a.Compare(b.text) > 0;
}
bool operator>(const String& a, const char* b) {
    return a.Compare(b) > 0;
}
bool operator<=(const String& a, const String& b) {
    return a.Compare(b.text) <= 0;
}
bool operator<=(const String& a, const char* b) {
    return a.Compare(b) <= 0;
}
bool operator>=(const String& a, const String& b) {
    return a.Compare(b.text) >= 0;
}
bool operator>=(const String& a, const char* b) {
    return a.Compare(b) >= 0;
}
