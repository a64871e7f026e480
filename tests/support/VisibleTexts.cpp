/*
 * Gathers the texts of a window's widgets into one list, each with a path telling where it was
 * found, and then filters that list for texts still in Chinese or Japanese characters. Window
 * splits a main window into its parts, Widget takes a part with its descendants, and Action and
 * Menu call each other down through submenus; all of them append through Add. The walk must come
 * before Untranslated, which reads only what has been gathered. DataTexts supplies the set of
 * texts that are allowed to stay.
 */
#include "support/VisibleTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

#include "support/TestSupport.h"

namespace wftest {

namespace {

// Object keys are collected as well as values, while numbers, booleans and null add nothing:
// {"a":["b",1]} gives a and b.
void CollectStrings(const QJsonValue& v, std::set<QString>& out) {
    if (v.isString()) out.insert(v.toString());
    else if (v.isArray())
        for (const QJsonValue& e : v.toArray()) CollectStrings(e, out);
    else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            out.insert(it.key());
            CollectStrings(it.value(), out);
        }
    }
}

// A file that cannot be opened or parsed adds nothing, because the document is then neither an
// object nor an array.
void CollectFile(const QString& path, std::set<QString>& out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (doc.isObject()) CollectStrings(doc.object(), out);
    else if (doc.isArray()) CollectStrings(doc.array(), out);
}

}  // namespace

// The test goes by UTF-16 unit, and one hit is enough: 工 is U+5DE5 and falls in the second range.
// A full-width colon, U+FF1A, counts too, so punctuation left in an English text is found.
bool VisibleTexts::HasCjk(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // CJK symbols and punctuation, kana, unified ideographs (and their
        // extension A), compatibility ideographs, full-width forms.
        if ((u >= 0x3000 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff) ||
            (u >= 0xf900 && u <= 0xfaff) || (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

// Empty texts are dropped here, so callers pass on whatever a widget returns without checking it.
void VisibleTexts::Add(const QString& where, const QString& text) {
    if (!text.isEmpty()) m_texts.push_back({where, text});
}

void VisibleTexts::Action(QAction* action, const QString& where) {
    if (action->isSeparator()) return;
    // The path grows with each level, so an entry in a submenu carries the texts of the actions
    // above it.
    const QString at = where + " > " + action->text();
    Add(at, action->text());
    // Qt derives the icon text and the tool tip from the action's text when they are not set, so
    // one untranslated action can show up several times.
    Add(at + " (icon text)", action->iconText());
    Add(at + " (tool tip)", action->toolTip());
    Add(at + " (status tip)", action->statusTip());
    Add(at + " (what's this)", action->whatsThis());
    if (QMenu* sub = action->menu()) Menu(sub, at);
}

void VisibleTexts::Menu(QMenu* menu, const QString& where) {
    Add(where + " (title)", menu->title());
    for (QAction* a : menu->actions()) Action(a, where);
}

void VisibleTexts::Widget(QWidget* widget, const QString& where) {
    // Handles one widget without going down to its children; the loop below does that, and doing
    // both would list texts twice. The casts are separate tests, not a chain, because a widget can
    // match several: a tree widget is also an item view and gives both its headers and its items.
    const auto add = [this](QWidget* w, const QString& at) {
        Add(at + " (tool tip)", w->toolTip());
        Add(at + " (status tip)", w->statusTip());
        // Only a top-level widget shows its window title by itself; a dock's title is taken by the
        // dock test further down.
        if (w->isWindow()) Add(at + " (window title)", w->windowTitle());
        if (auto* label = qobject_cast<QLabel*>(w)) Add(at + " label", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) Add(at + " button", button->text());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            Add(at + " placeholder", edit->placeholderText());
        if (auto* box = qobject_cast<QGroupBox*>(w)) Add(at + " group", box->title());
        if (auto* dock = qobject_cast<QDockWidget*>(w))
            Add(at + " dock title", dock->windowTitle());
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) Add(at + " choice", combo->itemText(i));
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) Add(at + " tab", tabs->tabText(i));
        // A view may have no model yet, so that is checked before the headers are read.
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            for (int c = 0; c < view->model()->columnCount(); ++c)
                Add(at + " column header",
                    view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            // The items of the program's own trees; the rows of item views
            // over files or properties are data.
            QTreeWidgetItemIterator it(tree);
            // The iterator visits the items at every depth, including those under collapsed
            // parents, so nothing has to be expanded first.
            for (; *it; ++it)
                for (int c = 0; c < tree->columnCount(); ++c) {
                    Add(at + " item", (*it)->text(c));
                    Add(at + " item tip", (*it)->toolTip(c));
                }
        }
        for (QAction* a : w->actions()) Action(a, at);
    };
    add(widget, where);
    // findChildren searches the whole subtree, so the path names the starting widget and the
    // child, not the parents in between.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        // Menus are walked through their actions.
        if (qobject_cast<QMenu*>(child)) continue;
        // Widgets without an object name are told by their class, which still helps to find them
        // from a failure message.
        const QString name = child->objectName().isEmpty()
                                 ? QString::fromLatin1(child->metaObject()->className())
                                 : child->objectName();
        add(child, where + " / " + name);
    }
}

void VisibleTexts::Window(QWidget* window) {
    Add(QStringLiteral("window title"), window->windowTitle());
    auto* main = qobject_cast<QMainWindow*>(window);
    // Any other window, such as a dialog, has no bars or docks to split off and is walked as a
    // single part.
    if (!main) {
        Widget(window, QStringLiteral("window"));
        return;
    }
    // The menu bar is walked by its actions, which lead into the menus. Qt creates an empty menu
    // bar or status bar when the window has none, so neither pointer is checked for null.
    for (QAction* a : main->menuBar()->actions()) Action(a, QStringLiteral("menu bar"));
    for (QToolBar* t : main->findChildren<QToolBar*>()) {
        Add(QStringLiteral("tool bar (title)"), t->windowTitle());
        Widget(t, QStringLiteral("tool bar ") + t->windowTitle());
    }
    for (QDockWidget* d : main->findChildren<QDockWidget*>())
        Widget(d, QStringLiteral("dock ") + d->windowTitle());
    Widget(main->statusBar(), QStringLiteral("status bar"));
    // Bars and boxes over the canvas.
    if (QWidget* centre = main->centralWidget()) Widget(centre, QStringLiteral("centre"));
}

std::vector<VisibleText> VisibleTexts::Untranslated(const std::set<QString>& data) const {
    // Longest first, so that a data text inside a longer one goes whole.
    // Short data texts (工序, 工步) are taken only when they are the whole
    // text: inside a longer one they could hide an untranslated word.
    std::vector<QString> masks;
    // Data without CJK characters is left out, since removing it could not change the outcome.
    for (const QString& d : data)
        if (HasCjk(d)) masks.push_back(d);
    // With 装配线一 and 装配线 as data, the text "Station 装配线一" loses the longer one first and leaves
    // nothing to report; the other order would leave 一 behind and report it.
    std::sort(masks.begin(), masks.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    std::vector<VisibleText> left;
    for (const VisibleText& t : m_texts) {
        // A text that is itself a data text is skipped whatever its length, so a label 工序 passes
        // while the same two characters inside a longer text do not.
        if (!HasCjk(t.text) || data.count(t.text)) continue;
        QString rest = t.text;
        for (const QString& m : masks)
            if (m.size() >= 3) rest.remove(m);
        // What is left only decides; the full text is reported with its place, so that it can be
        // recognised on screen.
        if (HasCjk(rest)) left.push_back(t);
    }
    return left;
}

QString VisibleTexts::Describe(const std::vector<VisibleText>& texts) {
    QString out;
    // Each entry starts with its own line break, so the result can follow a message directly, and
    // an empty list gives an empty string.
    for (const VisibleText& t : texts) out += "\n  " + t.where + ": " + t.text;
    return out;
}

std::set<QString> DataTexts(const QStringList& routeFiles) {
    std::set<QString> out;
    // The configuration comes from the source tree with all its subfolders, not from the current
    // folder, which a test may have changed.
    QDirIterator it(QString::fromStdString((SourceDir() / "config").string()), {"*.json"},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) CollectFile(it.next(), out);
    for (const QString& f : routeFiles) CollectFile(f, out);
    return out;
}

}  // namespace wftest
