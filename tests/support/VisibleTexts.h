#pragma once
// The texts a planner reads in wfstudio's widgets, each with where it is:
// menus (recursively), actions (text, icon text, tips), tool bars, docks,
// the status bar, dialogs. Used to find texts that escaped translation.
//
// A text may hold the route's own data or the library's messages (names,
// station captions, configured menus, error messages): Untranslated() masks
// the data texts it is given and reports what still holds CJK characters.
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

class QMenu;
class QWidget;
class QAction;

namespace wftest {

struct VisibleText {
    QString where;
    QString text;
};

class VisibleTexts {
public:
    // The window's title, menu bar, tool bars, docks, status bar, central
    // widget and every widget inside them.
    void Window(QWidget* window);
    void Menu(QMenu* menu, const QString& where);
    void Action(QAction* action, const QString& where);
    // A widget and its descendants: labels, buttons, combo boxes, line edits'
    // placeholders, headers of item views, tree widgets' items, tool tips.
    void Widget(QWidget* widget, const QString& where);

    const std::vector<VisibleText>& All() const { return m_texts; }
    // Every text with CJK characters left once the data texts are taken out.
    std::vector<VisibleText> Untranslated(const std::set<QString>& data) const;
    // "where: text" lines, for a failure message.
    static QString Describe(const std::vector<VisibleText>& texts);
    static bool HasCjk(const QString& text);

private:
    void Add(const QString& where, const QString& text);

    std::vector<VisibleText> m_texts;
};

// Every string of the bundled configuration (error messages, catalogue,
// menus, item pages) and of the given route files: the data that stays in
// the language it was written in.
std::set<QString> DataTexts(const QStringList& routeFiles);

}  // namespace wftest
