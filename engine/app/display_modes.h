// The colour-depth switches of the screens (640x480 at 8, 16 or 24 bits), the release of one
// screen, and the display work of the window procedure on focus loss and regain.
#pragma once

// Each does nothing when its depth is already set. SetDisplayMode24 falls back to 16 bits, for
// the rest of the run, when the 24-bit mode or its surface is refused.
void SetDisplayMode8();
void SetDisplayMode16();
void SetDisplayMode24();

// Release that depth's screen and remember the depth; the next setter switches again.
void ReleaseDisplayMode8();
void ReleaseDisplayMode16();
void ReleaseDisplayMode24();

// Focus loss: the screens' surfaces (16, 24, 8), the desktop mode back, the DirectDraw object
// released. A setter called before the regain makes the display again for its depth and records
// that depth for the regain.
void ReleaseDisplayForFocusLoss();
extern bool displayReleasedForFocus;
// Focus regain, after the display is made again: the setter of that depth (8, 16 or 24; nothing
// for another value). The setters work again from here on.
void SetDisplayModeForDepth(int depth);
