// The generator, the virtual clock, the snap picture and the small window services.
#include "platform/gdi.h"
#include "platform_test.h"

namespace {

// Checks the runtime services a repeatable run depends on: random numbers, virtual time, the
// calendar and the pictures that snap writes, along with the cursor counter, stock objects and
// window classes. Much of this is state of the whole process. Tests that need its starting value
// therefore run in a child process through EXPECT_EXIT, and others put back what they changed,
// such as the cursor counter and the last picture.
TEST(Generator, ReproducesTheWindowsRuntime) {
    crt::srand(1);
    EXPECT_EQ(crt::rand(), 41);
    EXPECT_EQ(crt::rand(), 18467);
    EXPECT_EQ(crt::rand(), 6334);
    // The same seed must restart the sequence, whatever was drawn before.
    crt::srand(960271200);
    int first = crt::rand();
    crt::srand(960271200);
    EXPECT_EQ(crt::rand(), first);
    for (int i = 0; i < 1000; ++i) {
        int r = crt::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, crt::RAND_MAX_);
    }
}

TEST(Generator, StartsAsIfSeededWithOne) {
    // A fresh process, so that no earlier test has moved the generator.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The && fixes the order of the two draws and makes the second only if the first was right.
    EXPECT_EXIT(std::exit(crt::rand() == 41 && crt::rand() == 18467 ? 0 : 1),
                testing::ExitedWithCode(0), "");
}

TEST(VirtualClock, AdvancesOnlyWhenWaitingOrPollingAnEmptyQueue) {
    platform_test::TestWindow();
    platform::ResetInput();
    ASSERT_TRUE(platform::IsHeadless());
    std::vector<uint32_t> heard;
    int id = platform::AddClockListener([&heard](uint32_t now) { heard.push_back(now); });
    uint32_t t0 = GetTickCount();
    EXPECT_EQ(timeGetTime(), t0);
    EXPECT_EQ(GetTickCount(), t0); // reading the clock lets no time pass
    MSG m;
    // A poll that finds nothing passes 1 ms, which lets a loop that only polls still reach a later
    // time.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetTickCount(), t0 + 1);
    PostMessageA(platform_test::TestWindow(), WM_USER + 1, 0, 0);
    EXPECT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetTickCount(), t0 + 1); // a poll that finds a message takes no time
    Sleep(100);
    EXPECT_EQ(GetTickCount(), t0 + 101);
    // The listener refers to the local vector, so it has to be removed before the test ends. The
    // Sleep after it shows that a removed listener hears nothing.
    platform::RemoveClockListener(id);
    Sleep(5);
    // Sleep(100) tells the listener once, with the time it ends at, not once for each millisecond.
    EXPECT_EQ(heard, (std::vector<uint32_t>{t0 + 1, t0 + 101}));

    // Refreshes fall on ceil(k * 1000 / 60): 0, 17, 34, 50, 67...
    platform::AdvanceClock(static_cast<uint32_t>(1000 - GetTickCount() % 1000));
    // The clock was just moved to a full second, for example from 107 by 893 to 1000, so the
    // offsets below count from a refresh. A wait that starts exactly on a refresh goes on to the
    // next one: the first offset is 17, not 0.
    uint32_t second = GetTickCount();
    std::vector<uint32_t> refreshes;
    for (int i = 0; i < 4; ++i) {
        platform::WaitForRefresh();
        refreshes.push_back(GetTickCount() - second);
    }
    EXPECT_EQ(refreshes, (std::vector<uint32_t>{17, 34, 50, 67}));
}

TEST(VirtualClock, CalendarStartsAtAFixedDate) {
    // This style starts the program anew for the child, so its virtual clock begins at 0 and not
    // where earlier tests left it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 2000-06-06 06:00:00 UTC at virtual 0, one second later after 1000 ms.
    EXPECT_EXIT(
        {
            bool ok = crt::time(nullptr) == 960271200;
            Sleep(999);
            ok = ok && crt::time(nullptr) == 960271200;
            Sleep(1);
            time_t out = 0;
            ok = ok && crt::time(&out) == 960271201 && out == 960271201;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Snap, WritesBlack640x480BeforeAnyPictureThenTheLastPicture) {
    platform_test::ScratchDir dir;
    // The black picture is expected only while nothing else has been presented in this process,
    // which is why the test ends by presenting black again.
    platform_test::RunScript("snap first.bmp\n");
    std::string bmp = TempDir::Read("first.bmp");
    // The headers take 14 + 40 = 54 bytes. A row of 640 * 3 = 1920 bytes is already a multiple of
    // 4 and needs no padding.
    ASSERT_EQ(bmp.size(), 54u + 640 * 480 * 3);
    // Reads a little-endian number. Each byte goes through uint8_t first, since a plain char may
    // be negative and would spoil the higher bits.
    auto u32 = [&bmp](size_t at) {
        return static_cast<uint32_t>(
            static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
            static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint8_t>(bmp[at + 3]) << 24);
    };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), bmp.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(18), 640u);
    EXPECT_EQ(u32(22), 480u);
    EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24);
    EXPECT_EQ(bmp.find_first_not_of('\0', 54), std::string::npos);

    // A 3x2 picture: rows bottom-up, each padded to 4 bytes, blue-green-red kept.
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    platform::PresentPicture(pixels, 3, 2);
    platform_test::RunScript("snap small.bmp\n");
    std::string data = TempDir::Read("small.bmp");
    // Three pixels take 9 bytes, padded to 12, and there are two rows.
    ASSERT_EQ(data.size(), 54u + 2 * 12);
    // The length 24 is given because the text contains zero bytes, where a plain C string would
    // end. The second row of the picture, bytes 10 to 18, comes first.
    EXPECT_EQ(data.substr(54), std::string("\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\0\0\0"
                                           "\x01\x02\x03\x04\x05\x06\x07\x08\x09\0\0\0",
                                           24));
    // Leave the black 640x480 picture for whatever runs next in this process.
    std::vector<uint8_t> black(640 * 480 * 3, 0);
    platform::PresentPicture(black.data(), 640, 480);
}

TEST(WindowServices, CursorCounterStockObjectsAndDeviceCaps) {
    // ShowCursor returns the counter after the change. Two hides and two shows bring it back to 0
    // for later tests.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);

    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    ASSERT_NE(black, nullptr);
    EXPECT_TRUE(black->stock);
    EXPECT_EQ(black->kind, HGDIOBJ__::Brush);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), black);
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT)->kind, HGDIOBJ__::Font);
    // Static, because GetStockObject hands out this address after the test has returned.
    static HGDIOBJ__ font(HGDIOBJ__::Font);
    platform::SetStockFont(SYSTEM_FONT, &font);
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), &font);
    EXPECT_TRUE(font.stock);

    HDC dc = GetDC(GetDesktopWindow());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->kind, HDC__::Window);
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), 0);
    EXPECT_GT(GetDeviceCaps(dc, VERTRES), 0);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), dc), 1);

    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    WNDCLASSA wc{};
    EXPECT_EQ(RegisterClassA(&wc), 0); // no name, no procedure
    EXPECT_EQ(
        CreateWindowExA(0, "no such class", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

} // namespace
