#pragma once
// Which keys are held, as the input routing last saw them: a key is down
// from its WM_KEYDOWN to its WM_KEYUP, whichever window had the focus. A
// handler asks it for chords (Ctrl held while D goes down) without keeping
// its own copy that a lost focus would leave stale.
#include "platform/Types.h"

namespace platform {

// Records a key-down (down true) or key-up of a virtual key (0 .. 255;
// others are ignored).
void RecordKey(UINT vk, bool down);
// Forgets every held key (a binding that lost the keyboard calls it).
void ReleaseAllKeys();

}  // namespace platform

// Bit 15 set (a negative value) while the key is held, 0 otherwise.
short GetKeyState(int vk);
