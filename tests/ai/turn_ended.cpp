/*
 * Gives the header's extern flag its storage, starting with no turn ended.
 */
#include "turn_ended.h"

u8 turnEnded = 0;
