#pragma once
// The edit box of the in-place name editor: Return without Ctrl finishes
// the edit by handing the keyboard focus to the box's dialog, so the box
// reports that it lost the focus and the dialog commits. Ctrl+Return, and
// every other message, is the plain box's (a multi-line box inserts a line
// break).
#include "platform/CEdit.h"

class CReturnEdit : public CEdit {
    DECLARE_DYNCREATE(CReturnEdit)

public:
    bool PreTranslateMessage(MSG* msg) override;
};
