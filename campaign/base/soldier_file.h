// The company's soldier files as the base screens read them: place p (0..47) of the roster is
// "soldier%02i.dat" numbered p + 1 in the data directory.
#pragma once

#include "engine/util/types.h"

class SoldierRecord;

// Reads the file of roster place `place` into `record`. A place outside 0..47, a missing file or
// a short one is logged to "errorlog.txt" under `who` and answers false with the record zeroed;
// the texts are always read within their fields.
bool ReadPlaceSoldierFile(i32 place, SoldierRecord& record, const char* who);
