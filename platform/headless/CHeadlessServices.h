#pragma once
// The headless context menu, file dialog and clipboard: each answers from
// what a test scripted and records what it was asked. They are the
// services in use while no program installed its own.
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "platform/CMenu.h"
#include "platform/IClipboard.h"
#include "platform/IContextMenu.h"
#include "platform/IFileDialog.h"

class CHeadlessContextMenu : public IContextMenu {
public:
    struct Asked {
        std::vector<MenuItem> items;  // the menu as it was shown
        UINT flags = 0;
        CPoint screen;
        HWND owner = nullptr;
    };

    // The next menu is answered with id; 0 dismisses it. An id that names
    // no enabled item of the menu (grayed, disabled, absent) dismisses it
    // too. Without a scripted answer a menu is dismissed.
    void QueueChoice(UINT id) { m_choices.push_back(id); }
    UINT TrackPopupMenu(HMENU menu, UINT flags, CPoint screen, CWnd* owner) override;
    const std::vector<Asked>& GetAsked() const { return m_asked; }
    void Clear();

    static CHeadlessContextMenu& Default();

private:
    std::deque<UINT> m_choices;
    std::vector<Asked> m_asked;
};

class CHeadlessFileDialog : public IFileDialog {
public:
    // The next dialog answers path; QueueCancel makes it cancel. Without a
    // scripted answer a dialog is cancelled.
    void QueuePath(const CString& path) { m_answers.emplace_back(path); }
    void QueueCancel() { m_answers.emplace_back(std::nullopt); }
    bool AskFile(const FileDialogRequest& request, CString* path) override;
    const std::vector<FileDialogRequest>& GetAsked() const { return m_asked; }
    void Clear();

    static CHeadlessFileDialog& Default();

private:
    std::deque<std::optional<CString>> m_answers;
    std::vector<FileDialogRequest> m_asked;
};

class CHeadlessClipboard : public IClipboard {
public:
    void Empty() override { m_formats.clear(); }
    bool SetData(const CString& format, const std::string& bytes) override;
    bool GetData(const CString& format, std::string* bytes) const override;
    bool HasFormat(const CString& format) const override { return m_formats.count(format) != 0; }
    std::vector<CString> GetFormats() const override;

    static CHeadlessClipboard& Default();

private:
    std::map<CString, std::string> m_formats;
};

// Installs headless services for a scope and restores those before.
class CScopedHeadlessServices {
public:
    CScopedHeadlessServices();
    ~CScopedHeadlessServices();
    CScopedHeadlessServices(const CScopedHeadlessServices&) = delete;
    CScopedHeadlessServices& operator=(const CScopedHeadlessServices&) = delete;

    CHeadlessContextMenu menu;
    CHeadlessFileDialog files;
    CHeadlessClipboard clipboard;

private:
    IContextMenu* m_menuBefore;
    IFileDialog* m_filesBefore;
    IClipboard* m_clipboardBefore;
};
