#pragma once
// The layer's services on Qt: QMenu for context menus, QFileDialog,
// QClipboard (each named format a MIME type "application/x-wfdesigner-"
// followed by the name), QMessageBox, in-place boxes left to the user, and
// printing (CQtPrintService). CQtBinding installs them
// with the Qt window system for its lifetime.
#include <memory>

#include "platform/IClipboard.h"
#include "platform/IContextMenu.h"
#include "platform/IFileDialog.h"
#include "platform/IInlineEdit.h"
#include "platform/IMessageBox.h"
#include "platform/qt/CQtPrintService.h"
#include "platform/qt/CQtWindowSystem.h"

class CQtContextMenu : public IContextMenu {
public:
    explicit CQtContextMenu(const CQtWindowSystem& windows) : m_windows(windows) {}
    UINT TrackPopupMenu(HMENU menu, UINT flags, CPoint screen, CWnd* owner) override;

private:
    const CQtWindowSystem& m_windows;
};

class CQtFileDialog : public IFileDialog {
public:
    explicit CQtFileDialog(const CQtWindowSystem& windows) : m_windows(windows) {}
    bool AskFile(const FileDialogRequest& request, CString* path) override;

private:
    const CQtWindowSystem& m_windows;
};

class CQtClipboard : public IClipboard {
public:
    static QString MimeType(const CString& format);
    void Empty() override;
    bool SetData(const CString& format, const std::string& bytes) override;
    bool GetData(const CString& format, std::string* bytes) const override;
    bool HasFormat(const CString& format) const override;
    std::vector<CString> GetFormats() const override;
};

class CQtMessageBox : public IMessageBox {
public:
    int ShowMessage(const std::u16string& text, const std::u16string& caption, UINT type) override;
};

// The user types into an in-place box on Qt: nothing is played into it.
class CQtInlineEdit : public IInlineEdit {
public:
    void EditShown(CWnd&) override {}
};

class CQtBinding {
public:
    CQtBinding();
    ~CQtBinding();
    CQtBinding(const CQtBinding&) = delete;
    CQtBinding& operator=(const CQtBinding&) = delete;

    CQtWindowSystem& Windows() { return m_windows; }

private:
    CQtWindowSystem m_windows;
    CQtContextMenu m_menu{m_windows};
    CQtFileDialog m_files{m_windows};
    CQtClipboard m_clipboard;
    CQtMessageBox m_box;
    CQtInlineEdit m_inlineEdit;
    CQtPrintService m_print{m_windows};
    IWindowSystem* m_windowsBefore;
    IContextMenu* m_menuBefore;
    IFileDialog* m_filesBefore;
    IClipboard* m_clipboardBefore;
    IMessageBox* m_boxBefore;
    IInlineEdit* m_inlineEditBefore;
    IPrintService* m_printBefore;
};
