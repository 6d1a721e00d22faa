// What completing a map's objectives does: a mission act plays its movie, the neutrals change
// sides, the act-1 demolition opens the ground around it, and the screens that follow come up;
// a special event shows its still and its text. The World's host operations call these for the
// markers the soldiers step on, and the turn change for the acts it completes.
#pragma once

#include "engine/util/types.h"

class MissionMarker;
class SpecialEventMarker;

constexpr i32 kMissionActs = 27;
constexpr i32 kPrimaryActs = 9;
constexpr i32 kFirstEventStill = 9;
constexpr i32 kLastEventStill = 32;

// The movie of each act, under the movies directory.
extern const char* const MissionMovies[kMissionActs];
// Per primary act: the clock's minutes from day 0 before which the first points count, and the
// points before and at or after that time.
extern const i32 ActDeadlineMinutes[kPrimaryActs];
extern const i8 ActPoints[kPrimaryActs][2];
// Per event 9..32 (index event - 9): the still under the stills directory, the text resource,
// and the specialFlags bit one American soldier must have to read the text (1: anybody).
extern const char* const EventStillPictures[kLastEventStill - kFirstEventStill + 1];
extern const char* const EventStillTexts[kLastEventStill - kFirstEventStill + 1];
extern const u8 EventLanguageMask[kLastEventStill - kFirstEventStill + 1];

// Completes the marker's act: movie, neutrals, area effect, the screens that follow. The caller
// brings the tactical screen back afterwards. Nothing for an act outside 0..26.
void ActivateMissionMarker(MissionMarker* marker);
// Plays one movie file to its end, or until a key is released or the left button clicked.
void PlayMissionMovie(const char* path);
// The points of the marker's act at the campaign clock.
i32 MissionMarkerPointValue(const MissionMarker* marker);
// Act 1's demolition: the cells around the marker whose ground gives way are queued for their
// tile change.
void MissionMarkerAreaEffect(const MissionMarker* marker);
// The modal event still with its text entry (0: the language rule picks 0 or 1). Nothing for an
// event outside 9..32.
void ShowEventStill(SpecialEventMarker* marker, i32 textEntry);
// The text entry of an event still: a given entry stands; entry 0 stays 0 when anybody may read
// the text or an American soldier on the map has the language, else it is 1 and the campaign
// notes that a text went unread.
i32 ChooseEventTextEntry(i32 eventNumber, i32 textEntry);
// The French side joins the player: soldiers become his, vehicles leave the map, the props of
// types 0 and 1 go.
void ConvertNeutrals();

// The event still's button label (entry 7 of "text\hint.trc"), held while a still is shown.
void MarkerModuleStaticInit();
void MarkerModuleStaticExit();
