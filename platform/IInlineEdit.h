#pragma once
// The service an in-place edit box is handed to once it is shown with the
// keyboard focus. On a toolkit the user types into the box, so the service
// does nothing; the headless one (platform/headless/CHeadlessInlineEdit.h)
// plays a scripted answer: the text the box ends with and the key or focus
// change that ends the typing. It is the service in use while no program
// installed its own.
class CWnd;

class IInlineEdit {
public:
    virtual ~IInlineEdit() = default;
    // The box may be gone when this returns (an editor that ends on Return
    // destroys itself).
    virtual void EditShown(CWnd& box) = 0;

    static IInlineEdit& Current();
    static IInlineEdit* Install(IInlineEdit* service);
};
