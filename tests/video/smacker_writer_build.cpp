// The Smacker writer, built into the video tests so that they can make clips of their own.
#include "tools/smacker_writer.cpp"
