/*
 * Plays a Smacker clip frame by frame onto a surface. Set16Bit or Set8Bit has to come before Open,
 * because they choose the target, the depth and the frame routine; Open then checks that the clip
 * fits and creates an off-screen frame of its size. ShowFrame decodes into that frame, copies it
 * to the target and flips, while Wait tells the caller whether the next frame is due. Close
 * releases the clip and the frames but not the targets, which stay the caller's.
 */
#include "engine/app/video.h"

#include "engine/util/log.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"
#include "engine/util/gstring.h"
#include "platform/smack.h"

#include <cstring>

namespace {

// The 16-bit buffer layout for each of the display's pixel-format codes.
u32 BufferFlagsForFormat(u32 code) {
    switch (code) {
    case 0:
        return SmackBuffer565;
    case 1:
        return SmackBuffer555;
    case 2:
        return SmackBuffer556;
    case 3:
        return SmackBuffer655;
    default:
        return SmackBuffer565;
    }
}

void LogOpenFailure(const char* path) {
    String line = "Could not open file: ";
    line += path ? path : "";
    line += ".";
    WriteLogLine("errorlog.txt", line.Text());
}

} // namespace

Video::Video(i32 left, i32 top) : x(left), y(top) {}

Video::~Video() {
    Close();
    delete[] caption;
}

void Video::SetPosition(i32 newX, i32 newY) {
    x = newX;
    y = newY;
}

void Video::Set16Bit(GGraphPrimitive* target) {
    target16 = target;
    // The format is read now, so if the display's pixel format changes later, Set16Bit must be
    // called again.
    bufferFlags = BufferFlagsForFormat(display.PixelFormatCode);
    frameRoutine = &Video::ShowFrame16;
    depth = 16;
}

void Video::Set8Bit(GGraphPrimitive* target) {
    target8 = target;
    frameRoutine = &Video::ShowFrame8;
    depth = 8;
}

void Video::SetCaption(const char* text) {
    char* copy = nullptr;
    if (text) {
        copy = new char[std::strlen(text) + 1];
        std::strcpy(copy, text);
    }
    delete[] caption; // after the copy: text may be the caption itself
    caption = copy;
}

void Video::SetCaptionPosition(i32 newX, i32 newY) {
    captionX = newX;
    captionY = newY;
}

i32 Video::Open(const char* path) {
    if (smack) {
        SmackClose(smack);
        smack = nullptr;
    }
    smack = SmackOpen(path, SmackTrackAll, -1);
    if (!smack) {
        LogOpenFailure(path);
        return 1;
    }
    // The frame is copied onto the target without clipping, so a clip that does not fit where
    // it is drawn is refused here.
    GGraphPrimitive* target = depth == 16 ? target16 : target8;
    // The 64-bit sums cannot wrap for large values. With x 100 and a 640-wide clip, right is 740,
    // so a 640-wide target refuses it.
    const i64 right = static_cast<i64>(x) + smack->Width;
    const i64 bottom = static_cast<i64>(y) + smack->Height;
    bool fits = target && x >= 0 && y >= 0 && right <= target->width && bottom <= target->height;
    if (fits) {
        DeleteFrames();
        GGraphPrimitive* frame = new GGraphPrimitive;
        const int w = static_cast<int>(smack->Width);
        const int h = static_cast<int>(smack->Height);
        if (depth == 8) {
            // Stored before it is checked, so that when creation fails, Close below deletes it
            // through the member.
            frame8 = frame;
            fits = frame->CreateDib(&display, w, h) && frame->BytesPerPixel() == 1;
            if (fits) {
                frame->SetClearIndex(0);
                frame->Clear();
            }
        } else {
            frame16 = frame;
            fits = frame->CreateDib(&display, w, h) && frame->BytesPerPixel() == 2;
            if (fits) {
                frame->SetClearColor(0, 0, 0);
                frame->Clear();
            }
        }
    }
    if (!fits) {
        Close();
        LogOpenFailure(path);
        return 1;
    }
    return 0;
}

i32 Video::Wait() {
    // SmackWait gives non-zero while it is too early for the next frame; 0 without a clip lets a
    // waiting loop end.
    return smack ? static_cast<i32>(SmackWait(smack)) : 0;
}

i32 Video::ShowFrame() {
    if (!smack || !frameRoutine) {
        return 2;
    }
    return (this->*frameRoutine)();
}

i32 Video::FinishFrame() {
    // FrameNum counts from 0, so a 100-frame clip ends at 99: 99 + 1 >= 100 returns 2 and no
    // further frame is requested. ShowFrame has already checked smack.
    if (smack->FrameNum + 1 >= smack->Frames) {
        return 2;
    }
    SmackNextFrame(smack);
    return 0;
}

i32 Video::ShowFrame16() {
    if (!frame16 || !target16) {
        return 2;
    }
    const u32 w = smack->Width;
    const u32 h = smack->Height;
    // This call only names the destination, and SmackDoFrame then decodes into it, so the order
    // matters. The pitch is in bytes: 320 pixels make 640.
    SmackToBuffer(smack, 0, 0, w * 2, h, frame16->pixels, bufferFlags);
    SmackDoFrame(smack);
    target16->Lock();
    // A screen that lost its surface (focus loss) gets nothing, and the clip goes on.
    if (target16->pixels) {
        frame16->BlitTo(target16, x, y, static_cast<i32>(w), static_cast<i32>(h), 0, 0);
    }
    target16->Unlock();
    // Drawn again for every frame, after the copy so that the picture does not cover it and before
    // Flip shows the result.
    if (caption && captionFont) {
        target16->DrawText(captionFont, captionX, captionY, caption, 2);
    }
    target16->Flip();
    return FinishFrame();
}

i32 Video::ShowFrame8() {
    if (!frame8 || !target8) {
        return 2;
    }
    // The pixels are palette indices, so a frame that brings new colours needs them set before it
    // is shown.
    if (smack->NewPalette) {
        target8->SetPaletteRgb(smack->Palette);
    }
    const u32 w = smack->Width;
    const u32 h = smack->Height;
    SmackToBuffer(smack, 0, 0, w, h, frame8->pixels, SmackBuffer8);
    SmackDoFrame(smack);
    target8->Lock();
    if (target8->pixels) {
        frame8->BlitTo(target8, x, y, static_cast<i32>(w), static_cast<i32>(h), 0, 0);
    }
    target8->Unlock();
    target8->Flip();
    return FinishFrame();
}

void Video::Close() {
    if (smack) {
        SmackClose(smack);
        smack = nullptr;
    }
    DeleteFrames();
}

void Video::DeleteFrames() {
    delete frame8;
    // Resetting the pointers lets Open, Close and the destructor reach this repeatedly without a
    // double delete.
    frame8 = nullptr;
    delete frame16;
    frame16 = nullptr;
}
