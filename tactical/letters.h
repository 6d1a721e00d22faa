// The letter screen: a document a soldier carries, read in full when one of the company's
// soldiers on the map speaks its language, else shown as an unreadable page.
#pragma once

#include "engine/util/gstring.h"
#include "engine/util/types.h"

class GForm;
class GMemo;
class GSpriteComponents;
class LettersOrders;
class Object;
class RectRegion;

// Shows the letter until the player closes it; leaves the display in true colour with the
// control list and the event table empty.
void RunLetter(LettersOrders* letter);
// The orders' hook takes any object; one that is not a letter shows nothing.
void RunLetterObject(Object* letter);
void ShowLetter(i32 number);
void CloseLetter();

// The screen's state while it runs.
extern GForm* letterForm;
extern GMemo* letterMemo;
extern RectRegion* letterOkButton;
extern GSpriteComponents* letterSprites;
extern String letterHint;
extern u8 letterOkHover;
extern u8 letterDone;
