#include "engine/app/demo_movies.h"

#include "engine/app/main_system.h"
#include "engine/app/options.h"
#include "engine/app/screen_stack.h"
#include "engine/app/video.h"
#include "engine/display/graph_primitive.h"
#include "engine/display/gsi.h"

i32 demoStop = 0;
Video* demoVideo = nullptr;

namespace {

// Black pen and clear colour, and both buffers of the flip chain cleared.
void ClearScreen16() {
    screen16.SetColor(0, 0, 0);
    screen16.SetClearColor(0, 0, 0);
    for (int page = 0; page < 2; ++page) {
        screen16.Lock();
        screen16.Clear();
        screen16.Unlock();
        if (page == 0) {
            screen16.Flip();
        }
    }
}

// Plays one clip of "movies\" on screen16 with its picture at (px, py) until it ends or Escape.
// A clip that does not open is skipped.
void PlayDemoClip(const char* name, i32 px, i32 py) {
    demoVideo = new Video(0, 0);
    demoVideo->SetPosition(px, py);
    demoVideo->Set16Bit(&screen16);
    eventHandlers.Clear();
    eventHandlers.SetHandler(WM_CHAR, DemoKeyHandler);
    if (demoVideo->Open(gamePath->Get(name, 1).Text()) == 0) {
        demoStop = 0;
        while (!demoStop) {
            if (demoVideo->Wait() == 0 && mainSystem.active) {
                if (demoVideo->ShowFrame() == 2) {
                    demoStop = 1;
                }
            }
            mainSystem.DoEvent();
        }
        demoVideo->Close();
    }
    delete demoVideo;
    demoVideo = nullptr;
}

} // namespace

int DemoKeyHandler(u32 wParam, i32 /*lParam*/) {
    if (wParam == 27) {
        demoStop = 1;
    }
    return 0;
}

void PlayDemoMovies() {
    // The first clip in the 16-bit 640 x 480 mode, switched through the mode setter so that the
    // recorded depth stays right.
    SetDisplayMode16();
    ClearScreen16();
    PlayDemoClip("demo.smk", 0, 60);

    // The second clip in 16-bit 800 x 600.
    changingDisplayMode = 1;
    screen16.Release();
    display.SetDisplayMode(16, 800, 600);
    screen16.CreateFlipChain(&display);
    changingDisplayMode = 0;
    PlayDemoClip("demo2.smk", 0, 0);

    // Back to the 16-bit 640 x 480 mode the screens below expect.
    ReleaseDisplayMode16();
    SetDisplayMode16();
    PopScreen();
}
