// The picture last shown, its presentation, and the 24-bit BMP writer behind "snap".
#include "platform/internal.h"
#include "base/bytes.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

Picture& Last() {
    static Picture picture = [] {
        Picture p;
        p.bgr.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
        return p;
    }();
    return picture;
}

} // namespace

const Picture& LastPicture() {
    return Last();
}

void PresentPicture(const uint8_t* bgr, int width, int height) {
    if (bgr != nullptr && width > 0 && height > 0 && width <= 4096 && height <= 4096) {
        Picture& picture = Last();
        picture.width = width;
        picture.height = height;
        picture.bgr.assign(bgr, bgr + static_cast<size_t>(width) * height * 3);
        if (!IsHeadless()) {
            detail::SdlPresent(picture);
        }
    }
    WaitForRefresh();
}

void PresentPicture(std::vector<uint8_t>& bgr, int width, int height) {
    if (width > 0 && height > 0 && width <= 4096 && height <= 4096 &&
        bgr.size() == static_cast<size_t>(width) * height * 3) {
        Picture& picture = Last();
        picture.width = width;
        picture.height = height;
        picture.bgr.swap(bgr);
        if (!IsHeadless()) {
            detail::SdlPresent(picture);
        }
    }
    WaitForRefresh();
}

bool WriteBmp24(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bgr.size() != static_cast<size_t>(picture.width) * picture.height * 3) {
        return false;
    }
    const uint32_t rowBytes = static_cast<uint32_t>(picture.width) * 3;
    const uint32_t stride = (rowBytes + 3) & ~3u;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(picture.height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    AppendU32(out, 54 + imageBytes);
    AppendU32(out, 0);
    AppendU32(out, 54);
    AppendU32(out, 40);
    AppendU32(out, static_cast<uint32_t>(picture.width));
    AppendU32(out, static_cast<uint32_t>(picture.height));
    AppendU16(out, 1);
    AppendU16(out, 24);
    AppendU32(out, 0); // BI_RGB
    AppendU32(out, imageBytes);
    AppendU32(out, 2835); // 72 dpi
    AppendU32(out, 2835);
    AppendU32(out, 0);
    AppendU32(out, 0);
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint8_t* row = picture.bgr.data() + static_cast<size_t>(y) * rowBytes;
        out.insert(out.end(), row, row + rowBytes);
        out.insert(out.end(), stride - rowBytes, 0);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "Could not write picture: %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace platform
