// The C runtime's generator and calendar time as the 32-bit Windows runtime gave them.
#include "platform/backend.h"
#include "platform/win32.h"

namespace {

// The runtime's state starts as if srand(1) had been called.
uint32_t randState = 1;

} // namespace

namespace crt {

int rand() {
    randState = randState * 214013u + 2531011u;
    return static_cast<int>((randState >> 16) & 0x7FFF);
}

void srand(unsigned seed) {
    randState = seed;
}

time_t time(time_t* out) {
    time_t now = static_cast<time_t>(platform::CalendarSeconds());
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

} // namespace crt
