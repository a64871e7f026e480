// wfstudio in English and in Chinese, driven offscreen with real Qt events:
// the language of --lang or of the locale, every text of the program's own
// (menus, actions, tool bar, docks, status bar, the dialogs it opens) free
// of Chinese in English, and Qt's own buttons following the choice.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <functional>

#include "CCanvasHost.h"
#include "CDraftDialog.h"
#include "CPropertiesDock.h"
#include "CRouteFile.h"
#include "CStudioActions.h"
#include "CStudioLanguage.h"
#include "CStudioStatusBar.h"
#include "designer/CWfDesignerView.h"
#include "foundation/ErrorCodes.h"
#include "items/CWFItemObject.h"
#include "model/CDrawProcess.h"
#include "support/StudioFixture.h"
#include "support/VisibleTexts.h"

using wftest::kSample;
using wftest::Q;
using wftest::StudioFixture;
using wftest::VisibleTexts;
using Lang = CStudioLanguage::Lang;

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}
QT_END_NAMESPACE

namespace {

// Runs open, which shows a modal dialog; the dialog's texts are read while
// it shows, then it is rejected. False when no dialog came up.
bool WhileModal(const std::function<void()>& open, VisibleTexts& texts, const QString& where) {
    bool seen = false;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || seen) return;
        seen = true;
        texts.Widget(modal, where);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    });
    timer.start();
    open();
    timer.stop();
    return seen;
}

QStringList MenuTitles(QMainWindow& w) {
    QStringList titles;
    for (QAction* a : w.menuBar()->actions()) titles << a->text();
    return titles;
}

QStringList DockTitles(QMainWindow& w) {
    QStringList titles;
    for (QDockWidget* d : w.findChildren<QDockWidget*>()) titles << d->windowTitle();
    titles.sort();
    return titles;
}

// The data that stays as written: configuration, the sample route, and
// the library's default texts of the built-in items.
std::set<QString> Data() {
    std::set<QString> data = wftest::DataTexts({Q(kSample)});
    for (auto fill :
         {&wfitems::FillOperationItem, &wfitems::FillStepItem, &wfitems::FillLineItem}) {
        CWFItemObject item;
        fill(item);
        data.insert(QString::fromStdU16String(item.GetDefaultText()));
    }
    return data;
}

class StudioLanguage : public testing::Test {
protected:
    CStudioWindow& Open(Lang lang) {
        EXPECT_TRUE(language.Install(lang));
        CStudioWindow& w = f.Open();
        // A copy, which the tests may change on disk.
        route = f / "route.json";
        std::filesystem::copy_file(kSample, route,
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(w.OpenFile(Q(route)));
        StudioFixture::Settle();
        return w;
    }

    StudioFixture f;
    CStudioLanguage language;
    std::filesystem::path route;
};

TEST(StudioLanguageChoice, LangNamesAndLocales) {
    EXPECT_EQ(CStudioLanguage::Parse("en"), Lang::English);
    EXPECT_EQ(CStudioLanguage::Parse("ZH"), Lang::Chinese);
    for (const char* bad : {"", "fr", "english", "zh_CN"})
        EXPECT_FALSE(CStudioLanguage::Parse(bad).has_value()) << bad;
    const struct {
        const char* locale;
        Lang lang;
    } cases[] = {{"zh_CN", Lang::Chinese},
                 {"zh_TW", Lang::Chinese},
                 {"en_US", Lang::English},
                 {"de_DE", Lang::English},
                 {"C", Lang::Chinese}};
    for (const auto& c : cases)
        EXPECT_EQ(CStudioLanguage::FromLocale(QLocale(c.locale)), c.lang) << c.locale;
    // --lang wins over the locale.
    EXPECT_EQ(CStudioLanguage::Choose(Lang::English), Lang::English);
    EXPECT_EQ(CStudioLanguage::Choose(Lang::Chinese), Lang::Chinese);
}

TEST_F(StudioLanguage, EnglishWindowHasNoChineseOfItsOwn) {
    CStudioWindow& w = Open(Lang::English);
    EXPECT_EQ(MenuTitles(w), QStringList({"&File", "&Edit", "&Insert", "&View"}));
    EXPECT_EQ(DockTitles(w), QStringList({"Compare", "Overview", "Palette", "Problems", "Properties"}));
    EXPECT_EQ(w.Status()->ValidationText(), "Route valid");
    EXPECT_TRUE(
        QRegularExpression("^\\d+ nodes, \\d+ lines$").match(w.Status()->CountsText()).hasMatch())
        << w.Status()->CountsText().toStdString();
    EXPECT_EQ(CStudioStatusBar::Counting(1, 2), "1 node, 2 lines");

    VisibleTexts texts;
    texts.Window(&w);
    // The canvas's own editing menu, over a selected element.
    CWfDesignerView* view = w.Canvas()->View();
    view->SelectAll();
    w.Actions()->ShowEditMenu(w.mapToGlobal(QPoint(300, 300)));
    ASSERT_NE(w.Actions()->EditMenu(), nullptr);
    texts.Menu(w.Actions()->EditMenu(), "edit menu");
    w.Actions()->EditMenu()->close();
    view->LocateNodeByID(view->GetProcess()->GetAllElements().front()->GetID());
    w.Actions()->ShowEditMenu(w.mapToGlobal(QPoint(300, 300)));
    texts.Menu(w.Actions()->EditMenu(), "edit menu, one element");
    w.Actions()->EditMenu()->close();
    // The property grid, with its header, for that element.
    StudioFixture::Settle();
    texts.Widget(w.Properties(), "properties of one element");

    // The dialogs, each through what opens it.
    w.Prompts() = CStudioPrompts::Defaults(&w);
    EXPECT_TRUE(WhileModal([&] { w.OnExport(0); }, texts, "export file dialog"));
    w.Prompts().askPath = [this](bool, const QString&, const QString&) {
        return Q(f / "picture.png");
    };
    EXPECT_TRUE(WhileModal([&] { w.OnExport(0); }, texts, "export scale"));
    EXPECT_TRUE(WhileModal([&] { w.OpenFile(Q(f.Dir())); }, texts, "open failure"));
    // The Qt binding's print preview, through the canvas's own command.
    EXPECT_TRUE(WhileModal([&] { w.Actions()->Get(CStudioActions::PrintPreview)->trigger(); },
                           texts, "print preview"));
    {
        CDraftDialog draft({{wf::kJsonFileOpen, CRouteFile::TextOf(wf::kJsonFileOpen), u"1", u"A"}},
                           &w);
        texts.Widget(&draft, "draft dialog");
    }
    w.Canvas()->Command(u"cmd_wfedit_del");
    StudioFixture::Settle();
    ASSERT_TRUE(w.IsModified());
    EXPECT_TRUE(WhileModal([&] { w.NewRoute(); }, texts, "unsaved changes"));
    // The file changed on disk: before a save, and while idle.
    wftest::WriteFile(route, wftest::ReadFile(kSample) + "\n\n");
    EXPECT_TRUE(WhileModal([&] { w.Save(); }, texts, "changed before a save"));
    EXPECT_TRUE(WhileModal([&] { w.OfferReload(); }, texts, "changed while idle"));
    // The recovery copy a window left, offered to the next one.
    ASSERT_TRUE(w.WriteRecovery());
    w.FlushRecovery();
    CStudioWindow& next = f.Open();
    next.Prompts() = CStudioPrompts::Defaults(&next);
    EXPECT_TRUE(WhileModal([&] { next.OfferRecovery(); }, texts, "recovery"));

    const auto left = texts.Untranslated(Data());
    EXPECT_TRUE(left.empty()) << "texts still in Chinese:"
                              << VisibleTexts::Describe(left).toStdString();
    // The walk saw the texts it is meant to judge.
    EXPECT_GT(texts.All().size(), 150u);
}

TEST_F(StudioLanguage, ChineseWindowKeepsItsTexts) {
    CStudioWindow& w = Open(Lang::Chinese);
    EXPECT_EQ(MenuTitles(w), QStringList({"文件(&F)", "编辑(&E)", "插入(&I)", "视图(&V)"}));
    QStringList chinese({"图元", "属性", "问题", "比较", "概览"});
    chinese.sort();
    EXPECT_EQ(DockTitles(w), chinese);
    EXPECT_EQ(w.Status()->ValidationText(), "路线有效");
    EXPECT_EQ(CStudioStatusBar::Counting(1, 2), "1 个节点，2 条连线");
}

// The menu opened from the keyboard and a dialog opened by a shortcut show
// English, Qt's own buttons included; in Chinese they follow Qt's Chinese.
TEST_F(StudioLanguage, KeyboardMenuAndShortcutDialogFollowTheLanguage) {
    for (Lang lang : {Lang::English, Lang::Chinese}) {
        SCOPED_TRACE(lang == Lang::English ? "English" : "Chinese");
        CStudioWindow& w = Open(lang);
        w.activateWindow();
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        StudioFixture::Settle();
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr) << "Alt+F opened the file menu";
        EXPECT_EQ(popup->actions().front()->text(), lang == Lang::English ? "&New" : "新建(&N)");
        popup->close();

        // A change, then Ctrl+N: the question about the unsaved changes.
        w.Canvas()->View()->SelectAll();
        w.Canvas()->Command(u"cmd_wfedit_del");
        StudioFixture::Settle();
        w.Prompts() = CStudioPrompts::Defaults(&w);
        QStringList buttons;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            box->reject();
        });
        QTest::keyClick(w.Canvas()->Viewport(), Qt::Key_N, Qt::ControlModifier);
        StudioFixture::Settle();
        buttons.sort();
        if (lang == Lang::English) {
            EXPECT_EQ(title, "Unsaved Changes");
            EXPECT_EQ(buttons, QStringList({"Cancel", "Discard", "Save"}));
        } else {
            EXPECT_EQ(title, "未保存的修改");
            ASSERT_EQ(buttons.size(), 3);
            for (const QString& b : buttons)
                EXPECT_TRUE(VisibleTexts::HasCjk(b)) << b.toStdString();
        }
        EXPECT_TRUE(w.IsModified()) << "the question was cancelled";
    }
}

// Run by ctest in processes of their own with LANG set and no --lang: the
// locale chooses (WF_EXPECT_LANG names what it must choose).
TEST_F(StudioLanguage, TheLocaleChoosesWithoutLang) {
    const char* expected = std::getenv("WF_EXPECT_LANG");
    if (!expected)
        GTEST_SKIP() << "run with LANG and WF_EXPECT_LANG set (tests/cmake/language.cmake)";
    const Lang lang = CStudioLanguage::Choose(std::nullopt);
    const bool english = std::string(expected) == "en";
    EXPECT_EQ(lang, english ? Lang::English : Lang::Chinese) << std::getenv("LANG");
    CStudioWindow& w = Open(lang);
    EXPECT_EQ(MenuTitles(w).front(), english ? "&File" : "文件(&F)");
    EXPECT_EQ(w.Status()->ValidationText(), english ? "Route valid" : "路线有效");
}

}  // namespace
