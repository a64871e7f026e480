#pragma once
// Cursor handles. A system cursor's handle is its IDC_ number; a cursor the
// library registers under a resource identifier (21015 .. 21017 and the
// like) has that identifier as handle; cursors made from pictures at run
// time get numbers from 0x10000 up. A binding shows a handle with
// GetSystemCursorId or GetCursorImage.
#include "platform/CBitmap.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

struct CursorImage {
    CBitmap image;
    CPoint hotSpot;  // pixel of the image that is the pointer position
};

// IDC_ARROW, IDC_CROSS, ...; null for a number that is no system cursor.
HCURSOR LoadStandardCursor(UINT idc);
// The cursor registered under id, or null.
HCURSOR LoadCursorResource(UINT id);
// Registers (or replaces) the picture of a resource cursor. False for an
// empty picture, a hot spot outside it, or an id that is a system cursor's.
bool RegisterCursorResource(UINT id, const CBitmap& image, CPoint hotSpot);
// A new cursor from a picture; null for an empty picture or a hot spot
// outside it. Free it with DestroyCursor.
HCURSOR CreateCursorFromImage(const CBitmap& image, CPoint hotSpot);
// Frees a cursor made by CreateCursorFromImage; system and resource
// cursors are shared and stay.
bool DestroyCursor(HCURSOR cursor);
// The IDC_ number of a system cursor, 0 for any other handle.
UINT GetSystemCursorId(HCURSOR cursor);
// The picture of a resource or run-time cursor; false for system cursors
// and unknown handles.
bool GetCursorImage(HCURSOR cursor, CursorImage* image);
