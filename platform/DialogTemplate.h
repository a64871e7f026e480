#pragma once
// Dialog templates as data: a dialog's caption, style, size in dialog units
// and controls, registered under the template identifier so that a dialog
// finds its template by number.
//
// Dialog units: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical unit an eighth of its height. The layer has
// one dialog font (8 points at 96 dpi), whose average character is 6 × 13
// pixels, so   x pixels = round(x units × 6 / 4),  y pixels = round(y units × 13 / 8)
// (halves away from zero). A template's size is the client size.
#include <vector>

#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;

struct DialogControl {
    CString className;  // u"EDIT", u"BUTTON", u"STATIC", ...
    CString text;
    UINT id = 0;
    DWORD style = 0;
    CRect rect;  // dialog units: left, top, right, bottom
};

struct DialogTemplate {
    UINT id = 0;
    CString caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    CPoint position;  // dialog units, relative to the owner's client origin
    CSize size;       // dialog units: the client area
    CString fontFace;
    int fontPoints = 8;
    std::vector<DialogControl> controls;
};

// Dialog units to pixels.
CRect DialogUnitsToPixels(const CRect& units);
CSize DialogUnitsToPixels(CSize units);
CPoint DialogUnitsToPixels(CPoint units);

// Registers (or replaces) a template under its id; id 0 is refused.
bool RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// A copy of the template registered under id; false when there is none.
bool FindDialogTemplate(UINT id, DialogTemplate* dialogTemplate);
