// A check inside a child-process case: a failing condition names its line on stderr (which the
// death-test report shows) and fails the case's exit code.
#pragma once

#include <cstdio>

namespace frontendtest {
inline bool ok = true;
} // namespace frontendtest

#define FE_CHECK(condition)                                                                        \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                   \
            frontendtest::ok = false;                                                              \
        }                                                                                          \
    } while (0)
