// The one log call of the system. With logging on (Debug and test builds) each line goes to its
// topic file in the working directory (mode 1 starts the file afresh, otherwise it is appended)
// and again to "uberlog.txt"; the release build writes nothing.
#pragma once

void WriteLogLine(const char* fileName, const char* text, int mode = 0);
