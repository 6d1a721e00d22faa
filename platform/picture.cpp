// The picture last shown, its presentation, and the 24-bit BMP writer behind "snap".
#include "platform/internal.h"
#include "base/bytes.h"

#include <cstdio>
#include <cstring>
#include <functional>

namespace platform {

namespace {

// Both outlive every static object: a display released at exit may still settle its picture.
Picture& Last() {
    static Picture* picture = [] {
        auto* p = new Picture;
        p->bgr.assign(static_cast<size_t>(p->width) * p->height * 3, 0);
        return p;
    }();
    return *picture;
}

std::function<void(Picture&)>& PendingSource() {
    static auto* source = new std::function<void(Picture&)>;
    return *source;
}

uint64_t serial = 0;

// The refresh that puts the last presented picture on the screen. A presentation queues its
// picture for the next refresh and returns at once, as a display's flip does; only a second one
// before that refresh waits for it, so that no picture is lost and a loop that presents without
// pause still runs at the refresh rate.
uint64_t shownAtRefresh = 0;

void Queue() {
    detail::WaitUntilMs(shownAtRefresh);
    shownAtRefresh = detail::NextRefreshMs();
}

void Shown() {
    ++serial;
    PendingSource() = nullptr;
    if (!IsHeadless()) {
        detail::SdlPresent(Last());
    }
}

} // namespace

const Picture& LastPicture() {
    detail::SettlePicture();
    return Last();
}

void PresentPicture(const uint8_t* bgr, int width, int height) {
    Queue();
    if (bgr != nullptr && width > 0 && height > 0 && width <= 4096 && height <= 4096) {
        Picture& picture = Last();
        picture.width = width;
        picture.height = height;
        picture.bgr.assign(bgr, bgr + static_cast<size_t>(width) * height * 3);
        Shown();
    }
}

void PresentPicture(std::vector<uint8_t>& bgr, int width, int height) {
    Queue();
    if (width > 0 && height > 0 && width <= 4096 && height <= 4096 &&
        bgr.size() == static_cast<size_t>(width) * height * 3) {
        Picture& picture = Last();
        picture.width = width;
        picture.height = height;
        picture.bgr.swap(bgr);
        Shown();
    }
}

namespace detail {

Picture& ShownPicture() {
    return Last();
}

uint64_t ShownSerial() {
    return serial;
}

uint64_t PresentInPlace(int width, int height, std::function<void(Picture&)> source) {
    Queue();
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        return serial;
    }
    Picture& picture = Last();
    picture.width = width;
    picture.height = height;
    picture.bgr.resize(static_cast<size_t>(width) * height * 3);
    if (!IsHeadless() && source) {
        source(picture);
        source = nullptr;
    }
    Shown();
    PendingSource() = std::move(source);
    return serial;
}

void SettlePicture() {
    std::function<void(Picture&)>& pending = PendingSource();
    if (pending) {
        auto source = std::move(pending);
        pending = nullptr;
        source(Last());
    }
}

} // namespace detail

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
