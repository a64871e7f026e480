#pragma once
// The service that asks the user for a file. The program installs its
// toolkit's; the headless one answers from a queue of scripted paths.
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

class CWnd;

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct FileDialogRequest {
    bool open = true;  // false: a save dialog
    CString defaultExtension;
    CString fileName;  // initial file name
    DWORD flags = 0;
    // "description|pattern|description|pattern||", patterns separated by ';'.
    CString filter;
    CWnd* owner = nullptr;
};

// The filter's (description, pattern) pairs in order; a trailing empty
// pair and a description without a pattern end the list.
std::vector<std::pair<CString, CString>> ParseFileFilter(const CString& filter);

class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    // The chosen path, or false when the user cancelled.
    virtual bool AskFile(const FileDialogRequest& request, CString* path) = 0;

    static IFileDialog& Current();
    static IFileDialog* Install(IFileDialog* service);
};
