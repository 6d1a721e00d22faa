// The SDL2 backend: one window (full-screen unless ZAN_WINDOWED=1) showing the picture scaled by a
// whole factor with sharp pixels, centred between black bars, and SDL's events turned into window
// messages.
#include "platform/internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::detail {

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
// Kept between presents and made again only when the picture changes size.
SDL_Texture* texture = nullptr;
int textureWidth = 0;
int textureHeight = 0;
// True from a successful SdlStart until SdlStop; creating the window, pumping events and the
// cursor and desktop calls do nothing while it is false.
bool started = false;

// Gives the Windows virtual key for an SDL key, or -1 when there is none. It goes by the key's
// symbol, not its position, so the keyboard layout decides. extended is set for the keypad Enter
// and the right Ctrl and Alt, which share a virtual key with their twins.
int VirtualKeyFromSdl(const SDL_Keysym& key, bool* extended) {
    *extended = false;
    SDL_Keycode code = key.sym;
    if (code >= SDLK_a && code <= SDLK_z) {
        // SDL's letter symbols are lower case and virtual keys are the capitals: SDLK_c is 2 past
        // SDLK_a and gives 'C'.
        return static_cast<int>('A' + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        // Digits have the same ASCII value in both systems.
        return static_cast<int>(code);
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return VK_F1 + static_cast<int>(code - SDLK_F1);
    }
    // SDL numbers the keypad 1 to 9 and then 0, so 0 falls outside this range and has its own case
    // below.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
        return VK_NUMPAD0 + 1 + static_cast<int>(code - SDLK_KP_1);
    }
    switch (code) {
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
        return VK_RETURN;
    case SDLK_KP_ENTER:
        *extended = true;
        return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
        return VK_CONTROL;
    case SDLK_RCTRL:
        *extended = true;
        return VK_CONTROL;
    case SDLK_LALT:
        return VK_MENU;
    case SDLK_RALT:
        *extended = true;
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        // SdlPump drops keys that come back as -1.
        return -1;
    }
}

// The picture's place in the renderer's output now.
PictureRect CurrentPictureRect(int pictureWidth, int pictureHeight) {
    int width = 0;
    int height = 0;
    // Measured in output pixels, not window points, and asked anew on each call because the window
    // can be resized.
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        return PictureRect{};
    }
    return FitPicture(width, height, pictureWidth, pictureHeight);
}

// A pointer position from SDL (window coordinates) in picture coordinates.
void MovePointer(int x, int y) {
    // Converts in two steps: window points to output pixels, then output pixels to picture pixels.
    // The result is not clamped, so a pointer over the black bars gives a position outside the
    // picture.
    const Picture& picture = ShownPicture();
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    if (window == nullptr || renderer == nullptr) {
        // With nothing to measure against, the position is passed on as it came.
        MouseMove(x, y);
        return;
    }
    // For example, a window 640 points wide with 1280 output pixels turns x = 100 into 200. The
    // product is taken in 64 bits so that it cannot overflow.
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0 || windowWidth <= 0 ||
        windowHeight <= 0) {
        MouseMove(x, y);
        return;
    }
    // On a high-density screen the output has more pixels than the window has points.
    const int px = static_cast<int>(static_cast<int64_t>(x) * outputWidth / windowWidth);
    const int py = static_cast<int>(static_cast<int64_t>(y) * outputHeight / windowHeight);
    const POINT p = PicturePoint(CurrentPictureRect(picture.width, picture.height), picture.width,
                                 picture.height, px, py);
    MouseMove(p.x, p.y);
}

} // namespace

// Finds the largest centred rectangle for the picture. A 640x480 picture in a 1920x1080 output
// gets the factor min(3, 2) = 2, so it is shown at 1280x960 with its corner at (320, 60).
PictureRect FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    PictureRect rect;
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        return rect;
    }
    const int factor = std::min(outputWidth / pictureWidth, outputHeight / pictureHeight);
    if (factor >= 1) {
        rect.width = pictureWidth * factor;
        rect.height = pictureHeight * factor;
    } else if (static_cast<int64_t>(outputWidth) * pictureHeight <=
               static_cast<int64_t>(outputHeight) * pictureWidth) {
        // The output is smaller than the picture, so the factor is 0 and the picture shrinks by a
        // fraction with its shape kept. Here the width is the tighter limit: 600x460 shows 640x480
        // at 600x450.
        rect.width = outputWidth;
        rect.height = std::max(
            1, static_cast<int>(static_cast<int64_t>(outputWidth) * pictureHeight / pictureWidth));
    } else {
        // Here the height is the tighter limit: 600x300 shows 640x480 at 400x300.
        rect.height = outputHeight;
        rect.width = std::max(
            1, static_cast<int>(static_cast<int64_t>(outputHeight) * pictureWidth / pictureHeight));
    }
    // When the spare space is odd, the extra pixel goes to the right or bottom bar.
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

// Picks the size to open the window with: the desktop's when full screen, otherwise a whole
// multiple of the picture. An unknown desktop or usable size is given as 0 and falls back to the
// picture's own size.
WindowSize InitialWindowSize(bool fullScreen, int desktopWidth, int desktopHeight, int usableWidth,
                             int usableHeight, int pictureWidth, int pictureHeight) {
    WindowSize size{pictureWidth, pictureHeight};
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        return size;
    }
    if (fullScreen) {
        if (desktopWidth > 0 && desktopHeight > 0) {
            size = WindowSize{desktopWidth, desktopHeight};
        }
        return size;
    }
    // Only nine tenths of the usable area counts. With 2560x1400 usable, 2304 / 640 gives 3 and
    // 1260 / 480 gives 2, so a 640x480 picture opens at 1280x960.
    const int scale =
        std::min(usableWidth * 9 / 10 / pictureWidth, usableHeight * 9 / 10 / pictureHeight);
    // A scale of 0 or 1 keeps the picture's own size, even where that is larger than the nine
    // tenths.
    if (scale > 1) {
        size = WindowSize{pictureWidth * scale, pictureHeight * scale};
    }
    return size;
}

// The reverse of FitPicture's placement: with the picture shown at 1280x960 from (320, 60), the
// output point (960, 540) becomes (320, 240).
POINT PicturePoint(const PictureRect& rect, int pictureWidth, int pictureHeight, int x, int y) {
    POINT p{0, 0};
    // An empty rectangle would mean dividing by zero below.
    if (rect.width <= 0 || rect.height <= 0) {
        return p;
    }
    // Floored, so that the bars left of and above the picture come out negative.
    auto scale = [](int offset, int picture, int shown) {
        const int64_t n = static_cast<int64_t>(offset) * picture;
        // C++ division rounds toward zero, so one pixel left of a doubled picture, -640 / 1280,
        // would give 0 and look like the first column. The remainder is negative there, which
        // makes the result -1.
        const int64_t q = n / shown;
        return static_cast<int>(n % shown < 0 ? q - 1 : q);
    };
    p.x = scale(x - rect.x, pictureWidth, rect.width);
    p.y = scale(y - rect.y, pictureHeight, rect.height);
    return p;
}

bool SdlStart() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
        return false;
    }
    // Without a display SDL settles for a driver that shows nothing; unless that was asked for,
    // there is no screen to play on.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
        // A driver without a screen is accepted only when SDL_VIDEODRIVER names that same driver.
        if (asked == nullptr || std::strcmp(asked, driver) != 0) {
            std::fprintf(stderr, "SDL video could not start: no display (only \"%s\")\n", driver);
            // Undoes the SDL_Init above; started stays false, so the other calls here find nothing
            // to work with.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
    }
    started = true;
    return true;
}

void SdlCreateWindow(const char* title, int width, int height) {
    // There is one window, so a further call while it exists changes nothing, not even the title
    // or size.
    if (!started || window != nullptr) {
        return;
    }
    const char* windowed = std::getenv("ZAN_WINDOWED");
    // Only the exact value "1" gives a window; unset or anything else means full screen.
    bool fullScreen = !(windowed != nullptr && std::strcmp(windowed, "1") == 0);
    // Stays hidden until SdlShowWindow, by which time the renderer has been set up.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (width <= 0 || height <= 0) {
        width = 640;
        height = 480;
    }
    SDL_DisplayMode desktop{};
    SDL_Rect usable{};
    // Zero marks the size as unknown for InitialWindowSize.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        desktop.w = desktop.h = 0;
    }
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable.w = usable.h = 0;
    }
    const WindowSize size =
        InitialWindowSize(fullScreen, desktop.w, desktop.h, usable.w, usable.h, width, height);
    width = size.width;
    height = size.height;
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              flags);
    if (window == nullptr) {
        std::fprintf(stderr, "SDL window could not be made: %s\n", SDL_GetError());
        return;
    }
    // Pixel art is enlarged by repeating pixels, never smoothed.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Tries the graphics hardware first and falls back to drawing in software.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "SDL renderer could not be made: %s\n", SDL_GetError());
        return;
    }
    // Presents one black frame now, before any picture has arrived.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // Without this SDL may send no SDL_TEXTINPUT events, and SdlPump needs them for characters
    // that no key press accounts for.
    SDL_StartTextInput();
}

void SdlShowWindow(bool show) {
    if (window == nullptr) {
        return;
    }
    if (show) {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    } else {
        SDL_HideWindow(window);
    }
}

// Uploads the picture and draws it enlarged. Without a renderer it does nothing.
void SdlPresent(const Picture& picture) {
    if (renderer == nullptr) {
        return;
    }
    if (texture == nullptr || textureWidth != picture.width || textureHeight != picture.height) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        // BGR24 matches the byte order of Picture::bgr, so the rows can be uploaded without
        // conversion.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING,
                                    picture.width, picture.height);
        if (texture == nullptr) {
            // The texture is still null here, so the next present tries again.
            return;
        }
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        textureWidth = picture.width;
        textureHeight = picture.height;
    }
    // The last argument is the length of a row in bytes; rows have no padding, so 640 pixels take
    // 1920.
    SDL_UpdateTexture(texture, nullptr, picture.bgr.data(), picture.width * 3);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Cleared for every frame: this paints the black bars, and SDL does not promise that the last
    // frame's contents survive a present.
    SDL_RenderClear(renderer);
    const PictureRect place = CurrentPictureRect(picture.width, picture.height);
    if (place.width > 0 && place.height > 0) {
        const SDL_Rect target{place.x, place.y, place.width, place.height};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
    }
    SDL_RenderPresent(renderer);
}

// Empties SDL's event queue and passes each event on as window input. Key downs note the character
// they make, so that the text SDL sends for the same press can be recognised and left out.
void SdlPump() {
    if (!started) {
        return;
    }
    // Characters that the key downs of this batch make, for matching SDL's text input with.
    std::string keyChars;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            RequestClose();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                RequestClose();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                FocusEvent(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                FocusEvent(false);
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                // In a window the pointer can leave the picture (full screen it cannot). The game
                // would go on seeing it where it left, at an edge, and scroll its map there for
                // good: it rests at the middle of the picture until it comes back.
                const Picture& picture = ShownPicture();
                MouseMove(picture.width / 2, picture.height / 2);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool extended = false;
            int vk = VirtualKeyFromSdl(event.key.keysym, &extended);
            // Keys without a virtual key are dropped, though their text can still arrive through
            // SDL_TEXTINPUT.
            if (vk > 0) {
                if (vk != VK_CAPITAL) {
                    // Caps Lock may have changed while another window had the keyboard.
                    SetCapsLock((event.key.keysym.mod & KMOD_CAPS) != 0);
                }
                if (event.type == SDL_KEYDOWN) {
                    // Only downs make characters. Held keys repeat as further SDL_KEYDOWN events,
                    // so each repeat is noted too and matches its own text.
                    int ch = CharForKeyNow(vk);
                    if (ch >= 0) {
                        keyChars.push_back(static_cast<char>(ch));
                    }
                }
                KeyEvent(vk, event.type == SDL_KEYDOWN, extended);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            // A character its key already makes is not sent twice; the others (letters with
            // accents, what another layout puts on a key) arrive as WM_CHAR alone.
            std::string text = Utf8To1252(event.text.text);
            for (char c : text) {
                size_t made = keyChars.find(c);
                if (made != std::string::npos) {
                    // Text comes in the order of the keys, so noted characters before the match
                    // are dropped with it: with "ab" noted, a text of "b" leaves nothing.
                    keyChars.erase(0, made + 1);
                } else {
                    // The cast keeps characters above 127 from turning negative: an e with an
                    // acute accent is 233 in code page 1252.
                    CharEvent(static_cast<uint8_t>(c));
                }
            }
            break;
        }
        case SDL_MOUSEMOTION:
            MovePointer(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons, such as the middle one, are ignored.
            if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
                // The pointer is moved first so that the press or release takes effect at the
                // event's own position.
                MovePointer(event.button.x, event.button.y);
                MouseButton(event.button.button == SDL_BUTTON_LEFT ? 0 : 1,
                            event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        default:
            break;
        }
    }
}

void SdlShowCursor(bool show) {
    if (started) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

// Writes only what SDL could tell, so the caller must set defaults beforehand. SDL gives a refresh
// rate of 0 when it is unknown, and then the caller's value stays.
void SdlDesktopSize(int* width, int* height, int* refresh) {
    SDL_DisplayMode mode;
    if (started && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
        if (mode.refresh_rate > 0) {
            *refresh = mode.refresh_rate;
        }
    }
}

// Releases in reverse order of creation, since the texture belongs to the renderer and the
// renderer draws to the window. Each pointer is cleared, so a second call does nothing and the
// backend can be started again.
void SdlStop() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (started) {
        // Matches the one SDL_Init in SdlStart, so it must run only once for each start.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        started = false;
    }
}

} // namespace platform::detail

namespace platform {

// Also fine when SDL was never started, because SdlStop skips whatever does not exist.
void Shutdown() {
    detail::SdlStop();
}

} // namespace platform
