// The program's own text value: a heap buffer with the characters and a terminating zero, and
// the length kept beside it. Copies are deep; every assignment or append builds a new buffer.
#pragma once

#include "engine/util/types.h"

class GPK;

class String {
public:
    String();                    // empty text in a one-byte buffer
    explicit String(unsigned n); // n zero characters
    String(const char* source);  // a null pointer gives an empty text
    String(const String& other);
    ~String();

    // Frees the buffer: the text becomes null and the length 0.
    void Clear();

    String& operator=(const String& other);
    String& operator=(const char* source);
    String& operator=(int n); // the decimal text of n
    String& operator+=(const String& other);
    String& operator+=(const char* source);

    // Drops the last character when there is one.
    void RemoveLast();

    char& operator[](u32 i) { return text[i]; }
    const char& operator[](u32 i) const { return text[i]; }

    i32 ToInt() const;
    bool IsEmpty() const { return length == 0; }
    u32 Length() const { return length; }
    // The characters, or "" when the text is null (after Clear), so it can always be drawn.
    const char* Text() const { return text ? text : ""; }

    // Replaces the text with the n bytes at source (a null source gives "").
    void Assign(const char* source, u32 n);
    // Replaces the text with entry index of the pack; an index beyond the pack gives "". Defined
    // with the packs.
    void LoadResource(GPK& pack, int index);

    // Byte-wise comparison as unsigned characters, in the order of strcmp; a null text counts
    // as empty.
    int Compare(const char* other) const;

    char* text = nullptr;
    u32 length = 0;

private:
    // Takes over a freshly built buffer and frees the old one afterwards, so a source that
    // points into the old text stays valid while the new one is built.
    void Adopt(char* buffer, u32 newLength);
};

bool operator==(const String& a, const String& b);
bool operator==(const String& a, const char* b);
bool operator<(const String& a, const String& b);
bool operator<(const String& a, const char* b);
bool operator>(const String& a, const String& b);
bool operator>(const String& a, const char* b);
bool operator<=(const String& a, const String& b);
bool operator<=(const String& a, const char* b);
bool operator>=(const String& a, const String& b);
bool operator>=(const String& a, const char* b);
