/*
 * Hands a file request to the current IFileDialog and keeps the path it answers, and splits filter
 * strings into pairs. The constructor fills m_request, which callers can still change before
 * DoModal. A cancelled DoModal leaves m_path as it was.
 */
#include "platform/CFileDialog.h"

#include <filesystem>
#include <system_error>

#include "platform/IMessageBox.h"

std::vector<std::pair<CString, CString>> ParseFileFilter(const CString& filter) {
    std::vector<CString> parts;
    CString part;
    for (char16_t c : filter) {
        if (c == u'|') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    std::vector<std::pair<CString, CString>> pairs;
    // "A|*.a|B|*.b||" splits into six parts: two pairs, then an empty pair that ends the list. A
    // last part without a partner is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() || parts[i + 1].empty()) break;
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

CFileDialog::CFileDialog(bool open, const char16_t* defaultExtension, const char16_t* fileName,
                         DWORD flags, const char16_t* filter, CWnd* parent) {
    m_request.open = open;
    if (defaultExtension) m_request.defaultExtension = defaultExtension;
    if (fileName) m_request.fileName = fileName;
    m_request.flags = flags;
    if (filter) m_request.filter = filter;
    m_request.owner = parent;
}

INT_PTR CFileDialog::DoModal() {
    CString path;
    if (!IFileDialog::Current().AskFile(m_request, &path) || path.empty()) return IDCANCEL;
    if (m_request.flags & OFN_FILEMUSTEXIST) {
        std::error_code ec;
        // With the error code overload a failed status query gives false instead of throwing, and
        // so counts as a cancel.
        if (!std::filesystem::is_regular_file(std::filesystem::path(platform::ToUtf8(path)), ec))
            return IDCANCEL;
    }
    m_path = path;
    return IDOK;
}

CString CFileDialog::GetFileName() const {
    const size_t slash = m_path.find_last_of(u"/\\");
    // Without a separator the whole path is the name; a path ending in one gives an empty name.
    return slash == CString::npos ? m_path : m_path.substr(slash + 1);
}
