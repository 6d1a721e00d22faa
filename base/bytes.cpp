/*
 * Reads and writes fixed-width fields at a moving position, kept in pos_ by both classes. A read
 * is first checked by Need, and the position moves on only once the check has passed. A write goes
 * through Place, which makes room, moves the position and returns the address to fill; that
 * address holds only until the buffer next grows.
 */
#include "base/bytes.h"

#include <algorithm>

bool ByteReader::Need(size_t n) {
    // pos_ never exceeds size_, so the subtraction cannot wrap, while pos_ + n could for a huge n.
    // With size_ 10 and pos_ 8, two bytes pass and three fail.
    if (failed_ || n > size_ - pos_) {
        failed_ = true;
        pos_ = size_;
        return false;
    }
    return true;
}

uint8_t ByteReader::U8() {
    if (!Need(1))
        return 0;
    return data_[pos_++];
}

uint16_t ByteReader::U16() {
    if (!Need(2))
        return 0;
    uint16_t v = LoadU16(data_ + pos_);
    pos_ += 2;
    return v;
}

uint32_t ByteReader::U32() {
    if (!Need(4))
        return 0;
    uint32_t v = LoadU32(data_ + pos_);
    pos_ += 4;
    return v;
}

bool ByteReader::Bytes(void* out, size_t n) {
    if (!Need(n)) {
        if (out && n)
            std::memset(out, 0, n);
        return false;
    }
    // An empty reader may hold a null data_, which memcpy must not be given even for zero bytes.
    if (n)
        std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

const uint8_t* ByteReader::Take(size_t n) {
    if (!Need(n))
        return nullptr;
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

bool ByteReader::Skip(size_t n) {
    if (!Need(n))
        return false;
    pos_ += n;
    return true;
}

bool ByteReader::Text(char* out, size_t outSize, size_t n) {
    if (outSize)
        out[0] = 0;
    const uint8_t* p = Take(n);
    if (!p)
        return false;
    size_t len = 0;
    while (len < n && p[len] != 0)
        ++len;
    if (outSize) {
        // All n bytes are already consumed, however short the text. With n 8, the text AB and
        // outSize 2, len drops from 2 to 1 and out holds A and the terminator.
        len = std::min(len, outSize - 1);
        std::memcpy(out, p, len);
        out[len] = 0;
    }
    return true;
}

std::string ByteReader::Text(size_t n) {
    const uint8_t* p = Take(n);
    if (!p)
        return {};
    size_t len = 0;
    while (len < n && p[len] != 0)
        ++len;
    return std::string(reinterpret_cast<const char*>(p), len);
}

bool ByteReader::Seek(size_t offset) {
    if (failed_ || offset > size_) {
        failed_ = true;
        pos_ = size_;
        return false;
    }
    pos_ = offset;
    return true;
}

uint8_t* ByteWriter::Place(size_t n) {
    std::vector<uint8_t>& b = Buffer();
    if (pos_ + n > b.size())
        b.resize(pos_ + n, 0);
    uint8_t* p = b.data() + pos_;
    pos_ += n;
    return p;
}

void ByteWriter::U8(uint8_t v) {
    *Place(1) = v;
}

void ByteWriter::U16(uint16_t v) {
    StoreU16(Place(2), v);
}

void ByteWriter::U32(uint32_t v) {
    StoreU32(Place(4), v);
}

void ByteWriter::Bytes(const void* data, size_t n) {
    if (n == 0)
        return;
    uint8_t* p = Place(n);
    if (data)
        std::memcpy(p, data, n);
    else
        std::memset(p, 0, n);
}

void ByteWriter::Zeros(size_t n) {
    Bytes(nullptr, n);
}

void ByteWriter::Text(const char* text, size_t n) {
    uint8_t* p = Place(n);
    std::memset(p, 0, n);
    if (!text)
        return;
    size_t len = std::min(std::strlen(text), n);
    std::memcpy(p, text, len);
}

void ByteWriter::Seek(size_t offset) {
    std::vector<uint8_t>& b = Buffer();
    // Seeking back keeps the buffer's length; to append again the caller seeks to Size().
    if (offset > b.size())
        b.resize(offset, 0);
    pos_ = offset;
}
