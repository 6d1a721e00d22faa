// The player of one Smacker clip: frame by frame onto a screen surface at a given position, each
// frame decoded into an off-screen surface of the clip's size and copied onto the screen; the
// sound tracks play through the sound library. The screen that shows the clip owns the loop.
#pragma once

#include "engine/util/types.h"

class GGraphPrimitive;
class GFont;
struct Smack;

class Video {
public:
    Video(i32 x, i32 y);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    void SetPosition(i32 x, i32 y);
    // 16-bit playback onto target, in the layout of the display's 16-bit pixel format.
    void Set16Bit(GGraphPrimitive* target);
    // 8-bit playback onto target, whose palette takes the clip's.
    void Set8Bit(GGraphPrimitive* target);
    // A copy of text is kept; null removes the caption.
    void SetCaption(const char* text);
    void SetCaptionPosition(i32 x, i32 y);
    // 0 on success, 1 (logged) when the clip does not open or does not fit on its target.
    i32 Open(const char* path);
    // Non-zero while the next frame is not yet due.
    i32 Wait();
    // Shows the current frame; 2 when it was the last one (the clip is not advanced), else 0 and
    // the next frame becomes current. 2 as well when no clip is open.
    i32 ShowFrame();
    void Close();

    GGraphPrimitive* target8 = nullptr;
    GGraphPrimitive* target16 = nullptr;
    GGraphPrimitive* frame8 = nullptr;  // owned
    GGraphPrimitive* frame16 = nullptr; // owned
    Smack* smack = nullptr;
    i32 x = 0;
    i32 y = 0;
    u8 depth = 8;
    u32 bufferFlags = 0;
    i32 (Video::*frameRoutine)() = nullptr;
    char* caption = nullptr; // owned
    i32 captionX = 0;
    i32 captionY = 0;
    GFont* captionFont = nullptr;

private:
    i32 ShowFrame16();
    i32 ShowFrame8();
    // 2 after the last frame, else advances and gives 0.
    i32 FinishFrame();
    void DeleteFrames();
};
