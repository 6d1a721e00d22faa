/*
 * Gives the order tables their storage, zeroed before any code runs.
 */
#include "tactical/command_tables.h"

CommandHandler CommandStartTable[kMenuCommandCount] = {};
CommandHandler CommandContinueTable[kMenuCommandCount] = {};
OrderEntries orderEntries;
