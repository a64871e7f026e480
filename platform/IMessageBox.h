#pragma once
// The modal message box the library shows messages in. The program installs
// the implementation of its toolkit; until then, and whenever none is
// installed, the headless one (CHeadlessMessageBox) is used.
#include <string>

#include "platform/Types.h"

// Button sets and the buttons that close a box.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows text with the caption (empty: the program's default caption) and
    // the buttons of type; returns the button that closed the box.
    virtual int ShowMessage(const std::u16string& text, const std::u16string& caption,
                            UINT type) = 0;

    // The box in use.
    static IMessageBox& Current();
    // Installs box (not owned; it must outlive its use) and returns the box
    // installed before, null for the headless one. Null reinstalls the
    // headless box.
    static IMessageBox* Install(IMessageBox* box);
};
