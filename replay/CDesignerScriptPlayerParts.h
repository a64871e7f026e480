#pragma once
// The parts of the script player that its files share: reading event
// arguments, the owner window that records notifications, the scripted
// message box and the services installed while a script plays.
#include <rapidjson/document.h>

#include <cctype>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "designer/CWFObjectNameEditDlg.h"
#include "designer/CWfDesignerView.h"
#include "foundation/JsonMemberAccess.h"
#include "platform/CDC.h"
#include "platform/IMessageBox.h"
#include "platform/WindowMessages.h"
#include "platform/headless/CHeadlessInlineEdit.h"
#include "platform/headless/CHeadlessPrintService.h"
#include "platform/headless/CHeadlessServices.h"
#include "replay/CDesignerScriptPlayer.h"

namespace wfreplay {

using Value = GenericValue2;

// The modifiers an event may carry beside its verb.
inline const char* const kModifiers[] = {"ctrl", "shift", "at", "factor", "rect", "down"};

inline bool IsModifier(const std::string& name) {
    for (const char* m : kModifiers)
        if (name == m) return true;
    return false;
}

inline bool IntArray(const Value& v, std::size_t n, int* out) {
    if (!v.IsArray() || v.Size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!v[static_cast<rapidjson::SizeType>(i)].IsInt()) return false;
        out[i] = v[static_cast<rapidjson::SizeType>(i)].GetInt();
    }
    return true;
}

inline bool PointOf(const Value& v, CPoint* p, std::string* error) {
    int xy[2];
    if (!IntArray(v, 2, xy)) {
        *error = "a point is two integers [x, y]";
        return false;
    }
    *p = CPoint(xy[0], xy[1]);
    return true;
}

inline bool SizeOf(const Value& v, CSize* size, std::string* error) {
    int wh[2];
    if (!IntArray(v, 2, wh) || wh[0] < 1 || wh[1] < 1 || wh[0] > CDC::kMaxSurfaceSide ||
        wh[1] > CDC::kMaxSurfaceSide) {
        *error = "a size is two integers [w, h], each 1 to " + std::to_string(CDC::kMaxSurfaceSide);
        return false;
    }
    *size = CSize(wh[0], wh[1]);
    return true;
}

inline bool Flag(const Value& event, const char* name) {
    const auto it = event.FindMember(name);
    return it != event.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

inline bool CheckFlags(const Value& event, std::string* error) {
    for (const char* name : {"ctrl", "shift", "down"}) {
        const auto it = event.FindMember(name);
        if (it != event.MemberEnd() && !it->value.IsBool()) {
            *error = std::string("\"") + name + "\" is true or false";
            return false;
        }
    }
    return true;
}

inline UINT MouseFlags(const Value& event) {
    return (Flag(event, "ctrl") ? MK_CONTROL : 0u) | (Flag(event, "shift") ? MK_SHIFT : 0u);
}

// Key names of the script: a letter or digit stands for itself.
inline bool KeyOf(const std::string& name, UINT* vk) {
    static const std::map<std::string, UINT> named = {
        {"Delete", VK_DELETE}, {"Escape", VK_ESCAPE},   {"Return", VK_RETURN},
        {"Ctrl", VK_CONTROL},  {"Control", VK_CONTROL}, {"Shift", VK_SHIFT},
        {"Tab", VK_TAB},       {"Space", VK_SPACE},     {"Backspace", VK_BACK},
        {"Left", VK_LEFT},     {"Right", VK_RIGHT},     {"Up", VK_UP},
        {"Down", VK_DOWN},     {"Home", VK_HOME},       {"End", VK_END},
        {"Insert", VK_INSERT}};
    if (const auto it = named.find(name); it != named.end()) {
        *vk = it->second;
        return true;
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        *vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
        return true;
    }
    return false;
}

inline std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

}  // namespace wfreplay

// The owner window, which is also the canvas's parent: it keeps every
// selection-changed notification with the identifiers of the list, and
// every route-ready document with its work nodes' identifiers; both live
// only for the call.
class CDesignerScriptPlayer::COwnerWnd : public CWnd {
public:
    using Notification = CDesignerScriptPlayer::Notice;
    std::vector<Notification> notifications;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_WF_SELECTION_CHANGED) {
            Notification n{message, {}};
            if (const auto* list = reinterpret_cast<const std::list<CDrawObject*>*>(lParam))
                for (const CDrawObject* element : *list)
                    n.ids.push_back(wfreplay::Utf8(element->GetID()));
            notifications.push_back(std::move(n));
            return 0;
        }
        if (message == CWfDesignerView::kRouteReadyMessage) {
            // The saved document: the identifiers of its work nodes.
            Notification n{message, {}};
            if (const auto* document = reinterpret_cast<const CJsonObject*>(lParam)) {
                std::list<CJsonObject*> nodes =
                    GetPropertyObjectArrayValue<CJsonObject>(*document, u"WorkNodes").second;
                CListAutoClean<CJsonObject> views(nodes);
                for (const CJsonObject* node : nodes)
                    n.ids.push_back(
                        wfreplay::Utf8(node->GetPropertyStringValue(u"id").second));
            }
            notifications.push_back(std::move(n));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The designer of a script: it notes the name editor's message among the
// owner's notifications before handling it.
class CDesignerScriptPlayer::CScriptDesignerView : public CWfDesignerView {
public:
    explicit CScriptDesignerView(std::vector<Notice>& notices) : m_notices(notices) {}
    LRESULT OnNameEdited(WPARAM wParam, LPARAM lParam) {
        Notice n{WM_WF_NAME_EDITED, {}};
        if (const auto* element = reinterpret_cast<const CDrawObject*>(lParam))
            n.ids.push_back(wfreplay::Utf8(element->GetID()));
        m_notices.push_back(std::move(n));
        return OnEditOK(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<Notice>& m_notices;
};

// Message boxes answered from the script, the first button when nothing is
// queued; every text is kept.
class CDesignerScriptPlayer::CScriptMessageBox : public IMessageBox {
public:
    std::deque<int> answers;
    std::vector<std::u16string> shown;

    int ShowMessage(const std::u16string& text, const std::u16string&, UINT type) override {
        shown.push_back(text);
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
    }
};

struct CDesignerScriptPlayer::Services {
    CScopedHeadlessServices headless;
    CScopedInlineEdit inlineEdit;
    CScriptMessageBox box;
    CHeadlessPrintService print;
    IMessageBox* boxBefore = nullptr;
    IPrintService* printBefore = nullptr;
    Services() : boxBefore(IMessageBox::Install(&box)), printBefore(IPrintService::Install(&print)) {}
    ~Services() {
        IPrintService::Install(printBefore);
        IMessageBox::Install(boxBefore);
    }
};
