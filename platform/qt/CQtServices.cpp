/*
 * Carries out the layer's menu, file dialog, clipboard and message box requests with Qt's own
 * classes, translating flags, texts and results both ways. The menu, dialogs and message box block
 * until the user answers, then return the layer's value for the answer. Menus and file dialogs
 * find their Qt parent through the window system they hold a reference to. CQtBinding owns one of
 * each service, installs them all when built and puts the former ones back when destroyed.
 */
#include "platform/qt/CQtServices.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>

#include <memory>

#include "platform/CMenu.h"
#include "platform/CWnd.h"
#include "platform/qt/QtWindowConvert.h"

using wfqtwin::ToCString;
using wfqtwin::ToQt;

namespace {

const QString kMimePrefix = QStringLiteral("application/x-wfdesigner-");

// Copies a layer menu into a Qt menu, calling itself for each submenu. Separators carry no id, and
// submenus are not given theirs, so only plain items can yield a command.
void FillMenu(QMenu& target, HMENU menu, int depth) {
    std::vector<MenuItem> items;
    // The depth limit ends the recursion even if a menu contains itself. A menu that is too deep
    // or cannot be read stays empty.
    if (depth > 32 || !GetMenuItems(menu, &items)) return;
    for (const MenuItem& item : items) {
        if (item.flags & MF_SEPARATOR) {
            target.addSeparator();
            continue;
        }
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.popup) {
            QMenu* sub = target.addMenu(ToQt(item.text));
            sub->setEnabled(enabled);
            FillMenu(*sub, item.popup, depth + 1);
            continue;
        }
        QAction* action = target.addAction(ToQt(item.text));
        action->setData(item.id);
        action->setEnabled(enabled);
        // Only a checked item is made checkable, so the others show no empty box. Picking one
        // toggles just this temporary action; the layer's menu keeps its own state.
        action->setCheckable((item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
    }
}

// A layer screen point as Qt's global position: the layer places top-level
// windows by their client area, which is where Qt puts the widget.
QPoint ToGlobal(const CQtWindowSystem& windows, CPoint screen, CWnd* owner) {
    // Without an owner, or a widget for it, there is nothing to convert against, and the point is
    // used as it is.
    if (!owner) return ToQt(screen);
    QWidget* w = windows.GetClientWidget(owner->GetSafeHwnd());
    if (!w) return ToQt(screen);
    // The layer's and Qt's screen positions of a window can differ, but a point inside its client
    // area is the same in both. Going through that point cancels the difference.
    CPoint client = screen;
    owner->ScreenToClient(&client);
    return w->mapToGlobal(ToQt(client));
}

QString QtFilter(const CString& filter) {
    QStringList entries;
    // A description "Text" with the patterns "*.txt;*.log" becomes "Text (*.txt *.log)". A
    // description already ending in a parenthesis is taken as complete. The entries are joined by
    // ";;", Qt's separator.
    for (const auto& [description, patterns] : ParseFileFilter(filter)) {
        QString text = ToQt(description);
        // Qt reads the patterns from the parentheses at the end.
        if (!text.endsWith(QLatin1Char(')')))
            text += QStringLiteral(" (") +
                    ToQt(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
        entries << text;
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace

// Returns the id of the picked item, or 0 when the menu is dismissed, so an item with id 0 cannot
// be told from no choice.
UINT CQtContextMenu::TrackPopupMenu(HMENU menu, UINT flags, CPoint screen, CWnd* owner) {
    QWidget* parent = owner ? m_windows.GetClientWidget(owner->GetSafeHwnd()) : nullptr;
    QMenu popup(parent);
    FillMenu(popup, menu, 0);
    QPoint at = ToGlobal(m_windows, screen, owner);
    // Qt places the menu by its left edge. With a width of 200, a right-aligned menu asked for at
    // x 500 starts at 300. The width is known only once the menu is filled.
    if (flags & TPM_RIGHTALIGN) at.rx() -= popup.sizeHint().width();
    QAction* chosen = popup.exec(at);
    return chosen && chosen->isEnabled() ? chosen->data().toUInt() : 0;
}

bool CQtFileDialog::AskFile(const FileDialogRequest& request, CString* path) {
    QWidget* parent = request.owner ? m_windows.GetWidget(request.owner->GetSafeHwnd()) : nullptr;
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only an open request with OFN_FILEMUSTEXIST insists on an existing file; otherwise a new
    // name may be typed.
    dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    if (!request.open && !(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.filter.empty()) dialog.setNameFilter(QtFilter(request.filter));
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQt(request.defaultExtension));
    if (!request.fileName.empty()) dialog.selectFile(ToQt(request.fileName));
    // On a cancel the caller's path is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    if (path) *path = ToCString(dialog.selectedFiles().front());
    return true;
}

// Plain text uses the standard type, so it can be exchanged with other programs. Any other name
// gets the prefix, which GetFormats strips again.
QString CQtClipboard::MimeType(const CString& format) {
    if (format == kClipboardPlainText) return QStringLiteral("text/plain");
    return kMimePrefix + ToQt(format);
}

// Clears the whole clipboard, including what other programs put there.
void CQtClipboard::Empty() { QGuiApplication::clipboard()->clear(); }

bool CQtClipboard::SetData(const CString& format, const std::string& bytes) {
    if (format.empty()) return false;
    auto data = std::make_unique<QMimeData>();
    // Keep the formats already there: the clipboard takes a whole new set.
    if (const QMimeData* old = QGuiApplication::clipboard()->mimeData()) {
        // The old data belongs to the clipboard and goes away when it is replaced, so it is copied
        // first. The new bytes are set after this loop and so win over an old entry of the same
        // format.
        for (const QString& type : old->formats()) data->setData(type, old->data(type));
    }
    data->setData(MimeType(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The clipboard takes ownership, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

// A missing format returns false and leaves bytes alone. With a null bytes the call only tests for
// the format. The length is passed along, so zero bytes inside the data survive.
bool CQtClipboard::GetData(const CString& format, std::string* bytes) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(MimeType(format))) return false;
    const QByteArray b = data->data(MimeType(format));
    if (bytes) bytes->assign(b.constData(), static_cast<size_t>(b.size()));
    return true;
}

bool CQtClipboard::HasFormat(const CString& format) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(MimeType(format));
}

// Lists the formats the layer can name: those under the prefix, without it, and plain text. Types
// such as "text/html" are left out.
std::vector<CString> CQtClipboard::GetFormats() const {
    std::vector<CString> formats;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return formats;
    for (const QString& type : data->formats()) {
        if (type.startsWith(kMimePrefix))
            formats.push_back(ToCString(type.mid(kMimePrefix.size())));
        else if (type == QStringLiteral("text/plain")) formats.push_back(kClipboardPlainText);
    }
    return formats;
}

int CQtMessageBox::ShowMessage(const std::u16string& text, const std::u16string& caption,
                               UINT type) {
    QMessageBox box;
    box.setText(ToQt(text));
    // An empty caption falls back to the application's name.
    box.setWindowTitle(caption.empty() ? QCoreApplication::applicationName() : ToQt(caption));
    // The low four bits choose the buttons and the higher ones the icon and other options.
    // MB_YESNO with a question icon is 0x24, and the mask leaves 4, MB_YESNO.
    switch (type & 0xF) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

// Install hands back the service that was in place, kept here for the destructor. The services are
// declared before these pointers and so are fully built when installed; the window system comes
// first because others refer to it.
CQtBinding::CQtBinding()
    : m_windowsBefore(IWindowSystem::Install(&m_windows)),
      m_menuBefore(IContextMenu::Install(&m_menu)),
      m_filesBefore(IFileDialog::Install(&m_files)),
      m_clipboardBefore(IClipboard::Install(&m_clipboard)),
      m_boxBefore(IMessageBox::Install(&m_box)),
      m_inlineEditBefore(IInlineEdit::Install(&m_inlineEdit)),
      m_printBefore(IPrintService::Install(&m_print)) {}

// Puts the former services back in reverse order, before the members are destroyed, so no
// installed pointer is left to a dead object. Nested bindings must end in the reverse order of
// their creation, since each restores what it found.
CQtBinding::~CQtBinding() {
    IPrintService::Install(m_printBefore);
    IInlineEdit::Install(m_inlineEditBefore);
    IMessageBox::Install(m_boxBefore);
    IClipboard::Install(m_clipboardBefore);
    IFileDialog::Install(m_filesBefore);
    IContextMenu::Install(m_menuBefore);
    IWindowSystem::Install(m_windowsBefore);
}
