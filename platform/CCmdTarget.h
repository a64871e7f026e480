#pragma once
// Objects that receive messages and commands through a dispatch table. Each
// class may declare one table (DECLARE_MESSAGE_MAP in the class,
// BEGIN_MESSAGE_MAP .. END_MESSAGE_MAP in its source); a lookup searches the
// object's own class first and then each base class's table, so a derived
// class overrides a base entry by listing the same message or command.
//
// One table holds three kinds of entries:
//   ON_MESSAGE(msg, fn)                LRESULT fn(WPARAM, LPARAM)
//   ON_COMMAND(id, fn)                 void fn()
//   ON_COMMAND_RANGE(first, last, fn)  void fn(UINT id)
//   ON_UPDATE_COMMAND_UI(id, fn)       void fn(CCmdUI*)
//   ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)
//   ON_CONTROL(code, id, fn)           void fn()   a control's notification
//   ON_EN_KILLFOCUS(id, fn)            void fn()   (WM_COMMAND with the code in
//                                                  the high word of wParam)
// Ranges are inclusive.
#include <cstddef>

#include "platform/CObject.h"
#include "platform/Types.h"

class CCmdTarget;
class CCmdUI;

// Notification codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

struct CMsgMapEntry {
    enum Kind { End, Message, Command, CommandRange, UpdateUi, UpdateUiRange, Notify };
    Kind kind;
    UINT message;  // Message entries; the notification code of Notify entries
    UINT idFirst;  // command entries; idLast == idFirst for single commands
    UINT idLast;
    // Calls the member: wParam/lParam for messages, the command id in
    // wParam for commands, the CCmdUI* in lParam for update requests.
    LRESULT (*thunk)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
};

struct CMsgMap {
    const CMsgMap* (*base)();     // null for the root table
    const CMsgMapEntry* entries;  // ends with an End entry
};

// The state of one command's user interface (a menu item), passed to update
// handlers; they enable, check or retitle it.
class CCmdUI {
public:
    UINT m_nID = 0;
    bool m_bEnabled = true;
    bool m_bChecked = false;
    bool m_bEnableChanged = false;  // an update handler answered

    virtual ~CCmdUI() = default;
    virtual void Enable(bool on = true) {
        m_bEnabled = on;
        m_bEnableChanged = true;
    }
    virtual void SetCheck(int check = 1) { m_bChecked = check != 0; }
};

class CCmdTarget : public CObject {
    DECLARE_DYNCREATE(CCmdTarget)

public:
    // Routes a command (CN_COMMAND) or an update request (CN_UPDATE_COMMAND_UI,
    // extra = the CCmdUI) to this object's tables. True when an entry took it.
    virtual bool OnCmdMsg(UINT id, int code, void* extra);

    // Routes a control's notification (code, from control id) to this
    // object's tables. True when an entry took it.
    virtual bool OnNotifyMsg(UINT id, UINT code);

    // The first entry for a message in this object's tables, or null.
    const CMsgMapEntry* FindMessageEntry(UINT message) const;

protected:
    virtual const CMsgMap* GetMessageMap() const { return GetThisMessageMap(); }
    static const CMsgMap* GetThisMessageMap();
};

namespace wnd_detail {

template <typename T>
struct MemberClass;
template <typename C, typename R, typename... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};

template <auto Fn>
LRESULT MessageThunk(CCmdTarget* t, WPARAM w, LPARAM l) {
    using C = typename MemberClass<decltype(Fn)>::type;
    return (static_cast<C*>(t)->*Fn)(w, l);
}
template <auto Fn>
LRESULT CommandThunk(CCmdTarget* t, WPARAM, LPARAM) {
    using C = typename MemberClass<decltype(Fn)>::type;
    (static_cast<C*>(t)->*Fn)();
    return 1;
}
template <auto Fn>
LRESULT CommandRangeThunk(CCmdTarget* t, WPARAM id, LPARAM) {
    using C = typename MemberClass<decltype(Fn)>::type;
    (static_cast<C*>(t)->*Fn)(static_cast<UINT>(id));
    return 1;
}
template <auto Fn>
LRESULT UpdateUiThunk(CCmdTarget* t, WPARAM, LPARAM ui) {
    using C = typename MemberClass<decltype(Fn)>::type;
    (static_cast<C*>(t)->*Fn)(reinterpret_cast<CCmdUI*>(ui));
    return 1;
}

}  // namespace wnd_detail

#define DECLARE_MESSAGE_MAP()                  \
protected:                                     \
    static const CMsgMap* GetThisMessageMap(); \
    const CMsgMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
    const CMsgMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const CMsgMap* theClass::GetThisMessageMap() {                                 \
        using ThisClass = theClass;                                                \
        using TheBaseClass = baseClass;                                            \
        static const CMsgMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                   \
    { CMsgMapEntry::End, 0, 0, 0, nullptr }                                 \
    }                                                                       \
    ;                                                                       \
    static const CMsgMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                            \
    }

#define ON_MESSAGE(msg, fn) \
    {CMsgMapEntry::Message, (msg), 0, 0, &wnd_detail::MessageThunk<&ThisClass::fn>},
#define ON_COMMAND(id, fn) \
    {CMsgMapEntry::Command, 0, (id), (id), &wnd_detail::CommandThunk<&ThisClass::fn>},
#define ON_COMMAND_RANGE(first, last, fn)            \
    {CMsgMapEntry::CommandRange, 0, (first), (last), \
     &wnd_detail::CommandRangeThunk<&ThisClass::fn>},
#define ON_UPDATE_COMMAND_UI(id, fn) \
    {CMsgMapEntry::UpdateUi, 0, (id), (id), &wnd_detail::UpdateUiThunk<&ThisClass::fn>},
#define ON_CONTROL(code, id, fn) \
    {CMsgMapEntry::Notify, (code), (id), (id), &wnd_detail::CommandThunk<&ThisClass::fn>},
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) \
    {CMsgMapEntry::UpdateUiRange, 0, (first), (last), &wnd_detail::UpdateUiThunk<&ThisClass::fn>},
