// The game started once for the whole test program.
#include "frontend/frontend_fixture.h"

namespace {

::testing::Environment* const startedGame =
    ::testing::AddGlobalTestEnvironment(new frontendtest::StartedGame);

} // namespace
