#pragma once
// The open or save file dialog, shown through the installed IFileDialog.
// With OFN_FILEMUSTEXIST an answer that names no existing file counts as a
// cancel, whatever the service let through.
#include "platform/IFileDialog.h"
#include "platform/IMessageBox.h"  // IDOK, IDCANCEL

class CFileDialog {
public:
    CFileDialog(bool open, const char16_t* defaultExtension = nullptr,
                const char16_t* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const char16_t* filter = nullptr, CWnd* parent = nullptr);

    // IDOK with a path, or IDCANCEL.
    INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    // The last component of the path.
    CString GetFileName() const;

    FileDialogRequest m_request;

private:
    CString m_path;
};
