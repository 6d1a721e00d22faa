// The company's soldiers (and handed-over vehicles) that are off the current map. The list owns
// its members while they are in it: they have no table entries, and their ids and those of
// their carried objects are stale until a Scenario takes them back.
#pragma once

#include "engine/util/containers.h"

class Object;

extern GPDoubleLinkedList<Object> Limbo;

// Deletes every member (with the objects it carries) and empties the list; for shut-down and
// for a new campaign.
void DeleteLimboMembers();
