// Stand-in for the base the tactical screen hands over to, until it is built: it leaves the stack
// as the real one does.
#include "campaign/frontend/screens.h"

#include "engine/app/screen_stack.h"
#include "engine/util/log.h"

// Stand-in: the base has no buildings yet.
void RunBase() {
    WriteLogLine("eventlog.txt", "RunBase");
    PopScreen();
}
