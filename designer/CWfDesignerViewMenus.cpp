// The designer's context menus: built from the menu configuration, each
// item enabled by asking its procedure, the chosen command run through the
// procedure executor.
#include <algorithm>
#include <memory>

#include "designer/CWfDesignerView.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CLog.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "model/CDrawObject.h"
#include "platform/CMenu.h"
#include "platform/IContextMenu.h"
#include "platform/WindowMessages.h"

namespace {

constexpr int kLogLevelWarning = 30000;

// The procedure ran: neither a failure nor "no procedure configured".
bool Ran(LONG result) { return result >= 0 && result != wf::kNothingDone; }

}  // namespace

// Call this before a menu is asked for: BuildMenu looks menus up in m_menuConfig and runs their
// procedures through m_executor.
void CWfDesignerView::LoadContextMenus() {
    m_executor.CreateFromFile();
    m_menuReader.CreateFromFile(m_menuConfig);
}

// The caller owns the menu it gets back. The pointer stays null on every result but success, so
// TrackContextMenu can ignore the code and test the pointer alone.
long CWfDesignerView::CreateMenu(int kind, CMenu*& menu) {
    menu = nullptr;
    // Running out of memory midway leaves no half-built menu behind.
    return wf::CodeOf([&]() -> HRESULT { return BuildMenu(kind, menu); });
}

// Builds into a local owner and hands the menu out only at the end, so an early return or an
// exception frees it. A kind without a configured menu answers kNothingDone, which is not a
// failure.
HRESULT CWfDesignerView::BuildMenu(int kind, CMenu*& menu) {
    const auto list = m_menuConfig.find(kind);
    if (list == m_menuConfig.end()) return wf::kNothingDone;
    auto made = std::make_unique<CMenu>();
    if (!made->CreateMenu()) return wf::kGenericFailure;

    for (const std::unique_ptr<CJsonObject>& item : list->second) {
        const std::u16string type = item->GetPropertyStringValue(u"Type").second;
        if (type != u"Item") {
            if (type == u"Separator") made->AppendMenu(MF_SEPARATOR);
            continue;
        }
        const std::u16string name = item->GetPropertyStringValue(u"ID").second;
        const std::u16string caption = item->GetPropertyStringValue(u"Caption").second;
        int id = 0;
        // An identifier belongs to a command name, not to a menu item: opening a menu again uses
        // up no new identifiers. Items that share a name also share the first one's entry in
        // m_cmdItems, so its Update and Command procedures count for all of them.
        if (!GetExistCommandID(name, id)) {
            // The last identifier of the range is still handed out. Names that already have one
            // keep working after the range is used up.
            if (m_nNextCmdID > kLastCommandID) {
                // Shown without an identifier it could never run; left out.
                if (!m_bCmdIDsSpentLogged) {
                    m_bCmdIDsSpentLogged = true;
                    CLog::Print(__FILE__, __LINE__, __func__, u"contextmenu", kLogLevelWarning,
                                u"no command identifier left for \"" + name +
                                    u"\" and later command names; their items are not shown (" +
                                    CErrorInfoReporter::CodeKey(wf::kMenuNoCommandID) + u")");
                }
                continue;
            }
            id = m_nNextCmdID++;
            m_cmdNames[id] = name;
            // A bare pointer into m_menuConfig, read again whenever the command is updated or run;
            // the configuration item has to outlive this entry.
            m_cmdItems[id] = item.get();
        }
        made->AppendMenu(MF_STRING | (MenuItemEnabled(id) ? MF_ENABLED : MF_GRAYED),
                         static_cast<UINT_PTR>(id), caption);
    }
    menu = made.release();
    return wf::kOk;
}

// The map is keyed by identifier, so a name is found by walking it. On false, id is left
// untouched.
bool CWfDesignerView::GetExistCommandID(const std::u16string& name, int& id) const {
    for (const auto& [known, knownName] : m_cmdNames) {
        if (knownName == name) {
            id = known;
            return true;
        }
    }
    return false;
}

// Enabled is the default: an identifier without an item, a missing procedure and a failed one all
// leave the item usable. Only a procedure that ran can grey it, through __result__.
bool CWfDesignerView::MenuItemEnabled(int id) {
    const auto it = m_cmdItems.find(id);
    if (it == m_cmdItems.end()) return true;
    const CJsonObject& item = *it->second;
    // Without an Update procedure the Command procedure itself is asked. It can tell the question
    // from the real run by CommandText and ViewMode, since OnCommandUi passes empty arguments.
    const std::u16string name = item.IsExist(u"Update")
                                    ? item.GetPropertyStringValue(u"Update").second
                                    : item.GetPropertyStringValue(u"Command").second;
    CJsonObject args;
    args.SetStringValue(u"CommandText", name);
    args.SetLongValue(u"ViewMode", static_cast<LONG>(m_eViewMode));
    const LONG r = m_executor.Execute(name, GetFocusOne(), args);
    if (!Ran(r)) return true;
    return args.GetPropertyBoolValue(u"__result__").second;
}

void CWfDesignerView::OnUpdateCommandUi(CCmdUI* ui) {
    if (ui) ui->Enable(MenuItemEnabled(static_cast<int>(ui->m_nID)));
}

void CWfDesignerView::OnCommandUi(UINT id) {
    const auto it = m_cmdItems.find(static_cast<int>(id));
    if (it == m_cmdItems.end()) return;
    const std::u16string name = it->second->GetPropertyStringValue(u"Command").second;
    CDrawObject* selected = GetFocusOne();
    auto args = std::make_unique<CJsonObject>();
    LONG r = 0;
    const unsigned revision = m_nEditRevision;
    // A procedure may change the element even when it then fails: an edit
    // named after the menu item whenever the record changed.
    const auto run = [&] {
        r = m_executor.Execute(name, selected, *args);
        // The answer is the last one before the edit is described, so that
        // the host shows its message with the step.
        m_nLastCommandResult = r;
        m_lastCommandAnswer = std::move(args);
    };
    if (!DoEdit(EditKind::Command, [&] {
            m_edit->name = it->second->GetPropertyStringValue(u"Caption").second;
            NoteChanging(selected);
            run();
        }))
        run();  // a view without a route: the procedure runs all the same
    // It may have renamed or restyled the element.
    if (revision != m_nEditRevision) RedrawElement(selected);
    if (!Ran(r)) return;
    if (m_lastCommandAnswer->GetPropertyBoolValue(u"__finished__").second && m_hWnd) RedrawWindow();
}

// Returns 0 when no menu is shown or nothing is chosen. TPM_RETURNCMD makes the menu return the
// chosen identifier instead of sending a command, so the callers post WM_COMMAND themselves.
UINT CWfDesignerView::TrackContextMenu(int kind, CPoint screen) {
    if (m_eViewMode != WFVM_BROWSE) return 0;
    CMenu* raw = nullptr;
    CreateMenu(kind, raw);
    const std::unique_ptr<CMenu> menu(raw);
    if (!menu || !menu->GetSafeHmenu()) return 0;
    m_nLastMenuKind = kind;
    return IContextMenu::Current().TrackPopupMenu(menu->GetSafeHmenu(),
                                                  TPM_LEFTALIGN | TPM_RETURNCMD, screen, this);
}

UINT CWfDesignerView::ShowContextMenu(int kind, CPoint screenPoint) {
    const UINT chosen = TrackContextMenu(kind, screenPoint);
    if (chosen) PostMessage(WM_COMMAND, chosen, 0);
    return chosen;
}

bool CWfDesignerView::OnCmdMsg(UINT id, int code, void* extra) {
    // The range the view answers for: at least 30000-30200, and every
    // identifier handed out beyond.
    const UINT last = static_cast<UINT>(std::max(kFirstCommandID + 200, m_nNextCmdID - 1));
    // With 30005 as the next free identifier the range ends at 30200; with 30250 it ends at 30249.
    // A command inside it is consumed even if no item has that identifier, while an update request
    // for such an identifier goes on to the base class.
    if (id >= static_cast<UINT>(kFirstCommandID) && id <= last) {
        if (code == CN_COMMAND) {
            OnCommandUi(id);
            return true;
        }
        if (code == CN_UPDATE_COMMAND_UI && m_cmdItems.count(static_cast<int>(id))) {
            OnUpdateCommandUi(static_cast<CCmdUI*>(extra));
            return true;
        }
    }
    return CZoomView::OnCmdMsg(id, code, extra);
}
