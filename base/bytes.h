// Little-endian reading and writing of file and peer records, field by field. Independent of the
// host's byte order and of the game: packs, images, sounds, clips, map objects, soldier files and
// network messages all go through these two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Reads fields from a bounded span of bytes. A read past the end sets the sticky failure flag,
// returns 0 (or leaves the destination zeroed) and moves the position to the end; once failed,
// every later read fails too.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}
    explicit ByteReader(const std::vector<uint8_t>& bytes)
        : ByteReader(bytes.data(), bytes.size()) {}
    // The reader does not own its bytes: a temporary buffer would be gone before the first read.
    explicit ByteReader(std::vector<uint8_t>&&) = delete;

    uint8_t U8();
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Copies n bytes into out (zero-filled on failure).
    bool Bytes(void* out, size_t n);
    // A pointer to the next n bytes, nullptr on failure; the reader moves past them.
    const uint8_t* Take(size_t n);
    bool Skip(size_t n);
    // A fixed-size text field of n bytes: the text up to the first NUL, always terminated in out
    // (out holds outSize bytes; the text is cut to outSize - 1).
    bool Text(char* out, size_t outSize, size_t n);
    std::string Text(size_t n);

    // Moves to an absolute offset; past the end fails.
    bool Seek(size_t offset);
    bool Failed() const { return failed_; }
    bool Ok() const { return !failed_; }
    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    const uint8_t* Data() const { return data_; }

private:
    bool Need(size_t n);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Writes fields to a growing buffer, appending, or over bytes already written at a chosen offset
// (the buffer grows when the write runs past its end).
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::vector<uint8_t>& target) : external_(&target) {}

    void U8(uint8_t v);
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void U16(uint16_t v);
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bytes(const void* data, size_t n);
    void Zeros(size_t n);
    // A fixed-size text field of n bytes: the text cut to n bytes, the rest zero (no terminator
    // when the text fills the field).
    void Text(const char* text, size_t n);

    // Later writes go to offset (the gap up to it is zero-filled).
    void Seek(size_t offset);
    size_t Position() const { return pos_; }
    size_t Size() const { return Buffer().size(); }
    const std::vector<uint8_t>& Buffer() const { return external_ ? *external_ : own_; }
    std::vector<uint8_t>& Buffer() { return external_ ? *external_ : own_; }

private:
    uint8_t* Place(size_t n);

    std::vector<uint8_t> own_;
    std::vector<uint8_t>* external_ = nullptr;
    size_t pos_ = 0;
};

// One-off reads and writes of a field at a known place in memory the caller has already bounded.
inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void AppendU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
    AppendU16(out, v & 0xFFFF);
    AppendU16(out, v >> 16);
}
