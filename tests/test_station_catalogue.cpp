/*
 * Exercises the station catalogue stored in ProductLine/WFStationItem.json below the current
 * folder, where the array "ToolbarButtons" holds the stations and the object "ToolbarButtonConfig"
 * holds an item under each station's ID. A typical test makes a temporary current folder with a
 * catalogue text, loads it with CreateFromFile, then queries or edits it. Ids shows what the
 * catalogue holds in memory and FileJson what has reached the disk, and several tests depend on
 * the two being different. GetLastResult has to be read right after the call it is meant for, as
 * the next call sets it anew.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "foundation/CJsonObject.h"
#include "foundation/ErrorCodes.h"
#include "items/CWFStationItemHelper.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using wftest::ReadFile;
using wftest::ScopedCwd;
using wftest::TempDir;
using wftest::WriteFile;

namespace {

// The caller keeps the object; the tests lend it to the catalogue with get(). The parse result is
// not looked at, so the text has to be valid JSON.
std::unique_ptr<CJsonObject> Json(const std::string& json) {
    auto object = std::make_unique<CJsonObject>();
    object->CreateFromUtf8(json);
    return object;
}

// The catalogue file of the current folder, compact.
std::string FileJson() {
    // Reads the file through an object of its own, so the text shows the disk and not a
    // catalogue's memory. Members keep their order, which lets the expected strings pin where an
    // entry or item was put.
    CJsonObject file;
    file.CreateFromFile(u"ProductLine/WFStationItem.json");
    return file.ToJsonUtf8();
}

// The comma after each ID keeps neighbours apart and makes an empty list an empty text.
std::string Ids(const std::list<CJsonObject*>& stations) {
    std::string out;
    for (const CJsonObject* s : stations) out += platform::ToUtf8(s->GetStringValue(u"ID")) + ",";
    return out;
}

std::string Ids(CWFStationItemHelper& catalogue) {
    auto stations = catalogue.GetAllStations();
    // The guard lives until the text is built, so the stations are still there while the other Ids
    // reads them.
    CListAutoClean<CJsonObject> guard(stations);
    return Ids(stations);
}

// A temporary current folder holding "ProductLine" with the given catalogue text
// ("" for no file).
class CatalogueFolder {
public:
    explicit CatalogueFolder(const std::string& catalogue = "") : m_cwd(m_dir.Path()) {
        fs::create_directory(m_dir / "ProductLine");
        if (!catalogue.empty()) WriteFile(m_dir / "ProductLine/WFStationItem.json", catalogue);
    }
    fs::path File() const { return m_dir / "ProductLine/WFStationItem.json"; }
    const fs::path& Path() const { return m_dir.Path(); }

private:
    // This must stay before m_cwd: m_cwd is built from its path and, since members are destroyed
    // in reverse order, ends while the folder object still exists.
    TempDir m_dir;
    ScopedCwd m_cwd;
};

// B1 stands between the two L1 stations to show that a group keeps the file's order. "L10" and
// "l1" would be mixed up with "L1" by a prefix match or a match that ignores case, and N1 has no
// "LineType" at all.
const char* const kTwoGroups = R"({"ToolbarButtons":[
    {"ID":"A1","LineType":"L1","Caption":"a"},
    {"ID":"B1","LineType":"L10"},
    {"ID":"A2","LineType":"L1"},
    {"ID":"N1"},
    {"ID":"C1","LineType":"l1"}],
  "ToolbarButtonConfig":{"A1":{"default_text":"甲"},"B1":{},"A2":{},"N1":{},"C1":{}}})";

}  // namespace

TEST(StationCatalogue, MissingFileIsCreatedEmpty) {
    CatalogueFolder folder;
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    EXPECT_EQ(catalogue.GetLastResult(), S_OK);
    ASSERT_TRUE(fs::exists(folder.File()));
    EXPECT_EQ(FileJson(), R"({"ToolbarButtons":[],"ToolbarButtonConfig":{}})");
    EXPECT_EQ(Ids(catalogue), "");
}

// A missing file is created, but its folder is not, so the load ends in a write failure and the
// catalogue can still be used in memory.
TEST(StationCatalogue, MissingFolderLeavesTheCatalogueEmptyWithoutAFile) {
    TempDir dir;
    ScopedCwd cwd(dir.Path());
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    EXPECT_EQ(catalogue.GetLastResult(), wf::kJsonFileWrite);
    EXPECT_EQ(Ids(catalogue), "");
    EXPECT_EQ(catalogue.GetObjectConfigByID(u"S1"), nullptr);

    const auto station = Json(R"({"ID":"S1"})");
    const auto item = Json("{}");
    // The station is added in memory before the save is tried, so the failed write does not undo
    // it.
    catalogue.AddStation(station.get(), item.get());
    EXPECT_EQ(catalogue.GetLastResult(), wf::kJsonFileWrite);
    EXPECT_FALSE(fs::exists(dir / "ProductLine"));
    EXPECT_EQ(Ids(catalogue), "S1,") << "the edit stays in memory";
}

TEST(StationCatalogue, AddedStationIsSavedLastAndItsItemCarriesTheStationID) {
    CatalogueFolder folder(
        R"({"ToolbarButtons":[{"ID":"S0","LineType":"L0"}],"ToolbarButtonConfig":{"S0":{}}})");
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    const auto station =
        Json(R"({"ID":"S1","LineType":"L1","Caption":"压装工位","Image":"st_press.bmp"})");
    const auto item = Json(R"({"element_type":0,"default_text":"压装","image":"st_press.bmp"})");
    catalogue.AddStation(station.get(), item.get());
    EXPECT_EQ(catalogue.GetLastResult(), S_OK);

    // Saved at once, station last, other members kept as given.
    EXPECT_EQ(
        FileJson(),
        R"({"ToolbarButtons":[{"ID":"S0","LineType":"L0"},)"
        R"({"ID":"S1","LineType":"L1","Caption":"压装工位","Image":"st_press.bmp"}],)"
        R"("ToolbarButtonConfig":{"S0":{},"S1":{"element_type":0,"default_text":"压装","image":"st_press.bmp"}}})");

    // The look-up hands over an object that the caller has to delete, here through unique_ptr.
    std::unique_ptr<CWFItemObject> found(catalogue.GetObjectConfigByID(u"S1"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetStationID(), u"S1");
    EXPECT_EQ(found->GetDefaultText(), u"压装");
    // The look-up appends "station_id" itself; the item passed to AddStation had none.
    EXPECT_EQ(
        found->ToJsonUtf8(),
        R"({"element_type":0,"default_text":"压装","image":"st_press.bmp","station_id":"S1"})");
    // The caller's objects were copied, not taken over.
    EXPECT_EQ(item->ToJsonUtf8(),
              R"({"element_type":0,"default_text":"压装","image":"st_press.bmp"})");
    // The looked-up object is gone before the save, yet the save below writes its "station_id".
    // The look-up therefore changes the catalogue's own item and not just the object it returns.
    found.reset();

    // "station_id" lands in the file with the next save only.
    EXPECT_EQ(FileJson().find("station_id"), std::string::npos);
    catalogue.Save();
    EXPECT_NE(
        FileJson().find(
            R"("S1":{"element_type":0,"default_text":"压装","image":"st_press.bmp","station_id":"S1"})"),
        std::string::npos);

    CWFStationItemHelper reloaded;
    reloaded.CreateFromFile();
    EXPECT_EQ(Ids(reloaded), "S0,S1,");
}

// Two catalogues of one file, as two processes hold it: each edit starts
// from what the other saved, so neither writes over the other's change.
TEST(StationCatalogue, EditsOfTwoCataloguesOfOneFileBothReachIt) {
    CatalogueFolder folder(R"({"ToolbarButtons":[],"ToolbarButtonConfig":{}})");
    CWFStationItemHelper a, b;
    // Both load the empty file before either edits it, so b knows nothing of S1 when it adds S2.
    // That S1 is still in the file afterwards shows that b read it again first.
    a.CreateFromFile();
    b.CreateFromFile();
    const auto s1 = Json(R"({"ID":"S1"})"), s2 = Json(R"({"ID":"S2"})");
    const auto item = Json(R"({"v":1})");
    a.AddStation(s1.get(), item.get());
    b.AddStation(s2.get(), item.get());
    EXPECT_EQ(
        FileJson(),
        R"({"ToolbarButtons":[{"ID":"S1"},{"ID":"S2"}],"ToolbarButtonConfig":{"S1":{"v":1},"S2":{"v":1}}})");

    // An item of a's own document, taken before b's removal: the edit reads
    // the new file first and must still see the item's content.
    a.CreateFromFile();
    std::unique_ptr<CWFItemObject> own(a.GetObjectConfigByID(u"S2"));
    b.RemoveStation(s1.get());
    EXPECT_EQ(b.GetLastResult(), S_OK);
    ASSERT_NE(own, nullptr);
    // Changes the item in memory only; UpdateStation carries it to the file. The "station_id" in
    // the expected text comes from the look-up that produced this item.
    own->SetLongValue(u"v", 2);
    a.UpdateStation(s2.get(), own.get());
    EXPECT_EQ(a.GetLastResult(), S_OK);
    EXPECT_EQ(
        FileJson(),
        R"({"ToolbarButtons":[{"ID":"S2"}],"ToolbarButtonConfig":{"S2":{"v":2,"station_id":"S2"}}})");
    // S1 has gone from a's memory too, although b removed it: a took over the newer file before
    // its own edit.
    EXPECT_EQ(Ids(a), "S2,");
}

// The items of a whole catalogue in one pass are those of the look-up, one
// by one: the first of two members of a name, null for one that is not an object.
TEST(StationCatalogue, AllItemsInOnePassAgreeWithTheLookUp) {
    CatalogueFolder folder(
        R"({"ToolbarButtons":[],"ToolbarButtonConfig":{"A":{"default_text":"甲"},"D":{"v":1},"T":"text","D":{"v":2}}})");
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    const auto items = catalogue.GetAllObjectConfigs();
    // The two members named D count once, and T keeps its key although its value is text and its
    // item null.
    ASSERT_EQ(items.size(), 3u);
    for (const char16_t* id : {u"A", u"D", u"T"}) {
        std::unique_ptr<CWFItemObject> single(catalogue.GetObjectConfigByID(id));
        const CWFItemObject* all = items.at(id).get();
        // Either both ways find an item or neither does; for T both give null, so there is nothing
        // to compare.
        ASSERT_EQ(all == nullptr, single == nullptr) << platform::ToUtf8(id);
        if (single) {
            EXPECT_EQ(all->ToJsonUtf8(), single->ToJsonUtf8());
        }
    }
    EXPECT_EQ(items.at(u"D")->ToJsonUtf8(), R"({"v":1,"station_id":"D"})");

    CatalogueFolder bare(R"({"ToolbarButtons":[]})");
    CWFStationItemHelper without;
    without.CreateFromFile();
    EXPECT_TRUE(without.GetAllObjectConfigs().empty());
    // A catalogue without "ToolbarButtonConfig" gives an empty result and an error code, which
    // tells it from one that has the member but no items in it.
    EXPECT_EQ(without.GetLastResult(), wf::kJsonMemberAbsent);
}

TEST(StationCatalogue, ItemLookupGivesNullWithoutAnItem) {
    struct Case {
        const char* catalogue;
        HRESULT result;
    };
    // No item for S1 in a sound "ToolbarButtonConfig" is an ordinary answer with S_OK. A missing
    // "ToolbarButtonConfig", one that is an array, or an item that is not an object also gives
    // null, but with an error code.
    const Case cases[] = {
        {R"({"ToolbarButtons":[],"ToolbarButtonConfig":{"S2":{}}})", S_OK},
        {R"({"ToolbarButtons":[]})", wf::kJsonMemberAbsent},
        {R"({"ToolbarButtonConfig":[]})", wf::kJsonMemberWrongType},
        {R"({"ToolbarButtonConfig":{"S1":"text"}})", wf::kJsonMemberWrongType},
    };
    for (const auto& c : cases) {
        CatalogueFolder folder(c.catalogue);
        CWFStationItemHelper catalogue;
        catalogue.CreateFromFile();
        EXPECT_EQ(catalogue.GetObjectConfigByID(u"S1"), nullptr) << c.catalogue;
        EXPECT_EQ(catalogue.GetLastResult(), c.result) << c.catalogue;
    }
}

TEST(StationCatalogue, GroupsCompareExactlyAndStationsWithoutLineTypeFormTheEmptyGroup) {
    CatalogueFolder folder(kTwoGroups);
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();

    struct Case {
        std::u16string group;
        const char* ids;
    };
    // The group "L" is empty although it begins "L1" and "L10", and the empty name selects the
    // station without a "LineType", not all stations.
    const Case cases[] = {
        {u"L1", "A1,A2,"}, {u"L10", "B1,"}, {u"l1", "C1,"}, {u"", "N1,"}, {u"L", ""}};
    for (const auto& c : cases) {
        auto stations = catalogue.GetAllStations(c.group);
        CListAutoClean<CJsonObject> guard(stations);
        EXPECT_EQ(Ids(stations), c.ids) << platform::ToUtf8(c.group);
    }

    // GetAllGroups adds to the set it is given: X is still there afterwards, and the second call
    // changes nothing.
    std::set<std::u16string> groups{u"X"};
    catalogue.GetAllGroups(groups);
    catalogue.GetAllGroups(groups);
    EXPECT_EQ(groups, (std::set<std::u16string>{u"", u"L1", u"L10", u"X", u"l1"}));

    auto byGroup = catalogue.GetAllGroupStations();
    std::string seen;
    for (auto& [name, stations] : byGroup) {
        CListAutoClean<CJsonObject> guard(stations);
        seen += "[" + platform::ToUtf8(name) + "]" + Ids(stations);
    }
    // The groups come sorted by name, with the empty name first and capitals before small letters.
    EXPECT_EQ(seen, "[]N1,[L1]A1,A2,[L10]B1,[l1]C1,");
}

TEST(StationCatalogue, DuplicateIDsUpdateAndRemoveOnlyTheFirst) {
    CatalogueFolder folder(R"({"ToolbarButtons":[{"ID":"S1","n":1},{"ID":"S2"},{"ID":"S1","n":2}],
                              "ToolbarButtonConfig":{"S1":{"v":0},"S2":{}}})");
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();

    const auto station = Json(R"({"ID":"S1","n":9})");
    const auto item = Json(R"({"v":1})");
    // The first S1 entry changes from n 1 to n 9 in its place, and the second with n 2 is not
    // touched.
    catalogue.UpdateStation(station.get(), item.get());
    EXPECT_EQ(catalogue.GetLastResult(), S_OK);
    // The updated item moves to the end of "ToolbarButtonConfig".
    EXPECT_EQ(FileJson(), R"({"ToolbarButtons":[{"ID":"S1","n":9},{"ID":"S2"},{"ID":"S1","n":2}],)"
                          R"("ToolbarButtonConfig":{"S2":{},"S1":{"v":1}}})");

    // Takes out the first S1 entry and the item. The other S1 entry stays in the list and no
    // longer has an item.
    catalogue.RemoveStation(station.get());
    EXPECT_EQ(catalogue.GetLastResult(), S_OK);
    EXPECT_EQ(
        FileJson(),
        R"({"ToolbarButtons":[{"ID":"S2"},{"ID":"S1","n":2}],"ToolbarButtonConfig":{"S2":{}}})");
}

TEST(StationCatalogue, UpdateOfAnUnknownIDStoresOnlyTheItem) {
    CatalogueFolder folder(R"({"ToolbarButtons":[{"ID":"S1"}],"ToolbarButtonConfig":{"S1":{}}})");
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    const auto station = Json(R"({"ID":"S9","LineType":"L"})");
    const auto item = Json(R"({"v":9})");
    // No entry has the ID S9, so "ToolbarButtons" stays as it is and the station's "LineType" is
    // not stored anywhere; the item is stored all the same.
    catalogue.UpdateStation(station.get(), item.get());
    EXPECT_EQ(FileJson(),
              R"({"ToolbarButtons":[{"ID":"S1"}],"ToolbarButtonConfig":{"S1":{},"S9":{"v":9}}})");
}

// Catalogues lacking one of their two members: which edits reach the file.
TEST(StationCatalogue, EditsOnACatalogueLackingAMember) {
    const auto s1 = Json(R"({"ID":"S1"})");
    const auto item = Json(R"({"v":1})");
    {
        // No "ToolbarButtonConfig": remove rewrites the entries in memory but saves nothing.
        const char* text = R"({"ToolbarButtons":[{"ID":"S1"},{"ID":"S2"}]})";
        CatalogueFolder folder(text);
        CWFStationItemHelper catalogue;
        catalogue.CreateFromFile();
        // The entry goes before the missing member is noticed, so from here on memory holds S2
        // alone while the file still has S1 and S2.
        catalogue.RemoveStation(s1.get());
        EXPECT_EQ(catalogue.GetLastResult(), wf::kJsonMemberAbsent);
        EXPECT_EQ(Ids(catalogue), "S2,");
        EXPECT_EQ(ReadFile(folder.File()), text);
        // Update stops before saving as well.
        catalogue.UpdateStation(s1.get(), item.get());
        EXPECT_EQ(ReadFile(folder.File()), text);
        // Add creates the missing member and saves.
        catalogue.AddStation(s1.get(), item.get());
        EXPECT_EQ(catalogue.GetLastResult(), S_OK);
        EXPECT_EQ(
            FileJson(),
            R"({"ToolbarButtons":[{"ID":"S2"},{"ID":"S1"}],"ToolbarButtonConfig":{"S1":{"v":1}}})");
    }
    {
        // No "ToolbarButtons": update stops at once; add creates it.
        const char* text = R"({"ToolbarButtonConfig":{}})";
        CatalogueFolder folder(text);
        CWFStationItemHelper catalogue;
        catalogue.CreateFromFile();
        EXPECT_EQ(Ids(catalogue), "");
        catalogue.UpdateStation(s1.get(), item.get());
        // Read before the look-up in the next line, which sets the result anew.
        EXPECT_EQ(catalogue.GetLastResult(), wf::kJsonMemberAbsent);
        EXPECT_EQ(catalogue.GetObjectConfigByID(u"S1"), nullptr) << "the item was stored";
        EXPECT_EQ(ReadFile(folder.File()), text);
        catalogue.AddStation(s1.get(), item.get());
        // The member that was created comes after the one already there.
        EXPECT_EQ(FileJson(),
                  R"({"ToolbarButtonConfig":{"S1":{"v":1}},"ToolbarButtons":[{"ID":"S1"}]})");
    }
}

TEST(StationCatalogue, NullArgumentsChangeNothing) {
    CatalogueFolder folder(R"({"ToolbarButtons":[],"ToolbarButtonConfig":{}})");
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    const auto station = Json(R"({"ID":"S1"})");
    // A null in either place is refused with E_INVALIDARG, and the file is compared once after all
    // three calls.
    catalogue.AddStation(station.get(), nullptr);
    EXPECT_EQ(catalogue.GetLastResult(), E_INVALIDARG);
    catalogue.UpdateStation(nullptr, station.get());
    EXPECT_EQ(catalogue.GetLastResult(), E_INVALIDARG);
    catalogue.RemoveStation(nullptr);
    EXPECT_EQ(catalogue.GetLastResult(), E_INVALIDARG);
    EXPECT_EQ(FileJson(), R"({"ToolbarButtons":[],"ToolbarButtonConfig":{}})");
}

// A catalogue file that cannot be read is neither loaded nor written over:
// the planner's file may only have a typo in it.
TEST(StationCatalogue, UnreadableFileKeepsTheCatalogueAndIsNotReplaced) {
    const std::string bad = "{\"ToolbarButtons\": [ {\"ID\": \"S1\" ";  // cut short
    CatalogueFolder folder(R"({"ToolbarButtons":[{"ID":"S1"}],"ToolbarButtonConfig":{"S1":{}}})");
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    ASSERT_EQ(Ids(catalogue), "S1,");

    WriteFile(folder.File(), bad);
    // The load fails before anything is replaced, so S1 from the first load stays.
    catalogue.CreateFromFile();
    EXPECT_EQ(catalogue.GetLastResult(), wf::kJsonParseError);
    EXPECT_EQ(Ids(catalogue), "S1,") << "the catalogue keeps what it held";

    const auto s2 = Json(R"({"ID":"S2"})");
    // The edit is made in memory but the file is left alone, with a code of its own instead of the
    // usual write failure. The same object serves as station and item, so the item stored at the
    // end has an "ID" as well.
    catalogue.AddStation(s2.get(), s2.get());
    EXPECT_EQ(catalogue.GetLastResult(), wf::kCatalogueUnreadable);
    EXPECT_EQ(Ids(catalogue), "S1,S2,");
    // A plain save is refused too, not just the save that follows an edit.
    catalogue.Save();
    EXPECT_EQ(catalogue.GetLastResult(), wf::kCatalogueUnreadable);
    EXPECT_EQ(ReadFile(folder.File()), bad);

    // Once the file reads again, saving works again.
    WriteFile(folder.File(), R"({"ToolbarButtons":[],"ToolbarButtonConfig":{}})");
    // A load that succeeds lifts the refusal and drops what memory held: S1 and the unsaved S2 are
    // gone, so the file ends with the newly added S2 alone.
    catalogue.CreateFromFile();
    catalogue.AddStation(s2.get(), s2.get());
    EXPECT_EQ(catalogue.GetLastResult(), S_OK);
    EXPECT_EQ(FileJson(),
              R"({"ToolbarButtons":[{"ID":"S2"}],"ToolbarButtonConfig":{"S2":{"ID":"S2"}}})");
}

TEST(StationCatalogue, ReadsFromFolderItIsStartedInWithoutCrashOnOddFiles) {
    struct Case {
        const char* name;
        std::string text;
        HRESULT result;
    };
    // The first four texts fail with a code for their kind of fault; 100000 nested brackets are
    // refused for their depth. The last one loads with S_OK, since "ToolbarButtons" being an
    // object simply yields no stations.
    const Case cases[] = {
        {"not JSON", "ToolbarButtons", wf::kJsonParseError},
        {"empty file", std::string(), wf::kJsonParseError},
        {"root is an array", "[1,2]", wf::kJsonNotObject},
        {"too deep", std::string(100000, '[') + std::string(100000, ']'), wf::kJsonTooDeep},
        {"entries not an array", R"({"ToolbarButtons":{"ID":"S1"},"ToolbarButtonConfig":{}})",
         S_OK},
    };
    for (const auto& c : cases) {
        CatalogueFolder folder;
        // The folder's constructor writes no file for an empty text, so the file is written here
        // to give the empty file case one as well.
        WriteFile(folder.File(), c.text);
        ASSERT_TRUE(fs::exists(folder.File())) << c.name;
        CWFStationItemHelper catalogue;
        catalogue.CreateFromFile();
        EXPECT_EQ(catalogue.GetLastResult(), c.result) << c.name;
        EXPECT_EQ(Ids(catalogue), "") << c.name;
        // A failed load must not put an empty catalogue in place of the file, as happens when the
        // file is missing.
        EXPECT_EQ(ReadFile(folder.File()), c.text) << c.name;
    }
}

TEST(StationCatalogue, SetObjectValueReplacesAMemberByACopyAtTheEnd) {
    auto doc = Json(R"({"a":{"x":{"deep":1}},"b":2})");
    const auto value = Json(R"({"k":"v"})");
    CWFStationItemHelper::SetObjectValue(*doc, u"a", *value);
    EXPECT_EQ(doc->ToJsonUtf8(), R"({"b":2,"a":{"k":"v"}})");
    // Changing the source afterwards must not show in the document, which proves that the value
    // was copied.
    value->SetStringValue(u"k", u"changed");
    EXPECT_EQ(doc->ToJsonUtf8(), R"({"b":2,"a":{"k":"v"}})");

    // The value may be a part of the member it replaces.
    auto nested = Json(R"({"a":{"x":{"deep":1}}})");
    // The view shares nested's document and points at x inside "a". SetObjectValue therefore has
    // to copy the value before it removes "a", or the source would go with the member.
    CJsonObject view(nested->Share(), &(*nested->FindMemberValue("a"))["x"]);
    CWFStationItemHelper::SetObjectValue(*nested, u"a", view);
    EXPECT_EQ(nested->ToJsonUtf8(), R"({"a":{"deep":1}})");
}

// A save that cannot be written whole (here: the file size limit is hit in
// the middle of the write) leaves the previous catalogue file as it was.
TEST(StationCatalogue, InterruptedSaveLeavesThePreviousFileWhole) {
    CatalogueFolder folder(R"({"ToolbarButtons":[{"ID":"S1"}],"ToolbarButtonConfig":{"S1":{}}})");
    const std::string before = ReadFile(folder.File());

    // The size limit holds for a whole process, so it is set in a child and the test program
    // itself can go on writing files.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only the child is limited; it reports through its exit status.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(before.size()), static_cast<rlim_t>(before.size())};
        // _exit skips destructors and exit handlers, so the child does not clean up the folder
        // that the parent still checks. The codes 10, 11 and 12 tell which step went wrong.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        CWFStationItemHelper catalogue;
        catalogue.CreateFromFile();
        if (catalogue.GetLastResult() != S_OK) _exit(11);
        // The limit is the length of the old file. The caption alone has 4096 characters, so the
        // new text passes the limit partway through.
        auto station = Json(R"({"ID":"S2","Caption":")" + std::string(4096, 'x') + R"("})");
        catalogue.AddStation(station.get(), station.get());
        _exit(catalogue.GetLastResult() == wf::kJsonFileWrite ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tested first, because an exit status has a meaning only for a child that ended by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the save did not fail as a file write failure";

    EXPECT_EQ(ReadFile(folder.File()), before);
    CWFStationItemHelper reloaded;
    reloaded.CreateFromFile();
    EXPECT_EQ(reloaded.GetLastResult(), S_OK);
    EXPECT_EQ(Ids(reloaded), "S1,");
    // No partial temporary file is left beside it, only the lock file.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path() / "ProductLine")) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"WFStationItem.json", "WFStationItem.json.lock"}));
}

// The bundled catalogue: eight stations in three groups, each with an item
// that configures work nodes and declares extended properties of both kinds.
TEST(StationCatalogue, BundledCatalogueIsComplete) {
    // Works on a copy, so that nothing the catalogue writes, its lock file included, lands in the
    // source folder.
    TempDir copy;
    fs::create_directory(copy / "ProductLine");
    fs::copy_file(wftest::SourceDir() / "config/ProductLine/WFStationItem.json",
                  copy / "ProductLine/WFStationItem.json");
    ScopedCwd cwd(copy.Path());
    CJsonObject file;
    file.CreateFromFile(u"ProductLine/WFStationItem.json");
    CWFStationItemHelper catalogue;
    catalogue.CreateFromFile();
    ASSERT_EQ(catalogue.GetLastResult(), S_OK) << platform::ToUtf8(catalogue.GetLastMessage());

    auto groups = catalogue.GetAllGroupStations();
    std::string seen;
    for (auto& [name, stations] : groups) {
        CListAutoClean<CJsonObject> guard(stations);
        seen += "[" + platform::ToUtf8(name) + "]" + Ids(stations);
        for (const CJsonObject* station : stations) {
            const std::u16string id = station->GetStringValue(u"ID");
            const std::string where = platform::ToUtf8(id);
            EXPECT_FALSE(station->GetStringValue(u"Caption").empty()) << where;
            // The file's own item names its station (the lookup would add it).
            const GenericValue2* stored = file.FindMemberValue("ToolbarButtonConfig");
            // Both tests have to pass before the member is read by name in the next line, as
            // rapidjson asserts on a missing member.
            ASSERT_TRUE(stored && stored->HasMember(where.c_str())) << where;
            const GenericValue2& storedItem = (*stored)[where.c_str()];
            ASSERT_TRUE(storedItem.IsObject() && storedItem.HasMember("station_id")) << where;
            EXPECT_STREQ(storedItem["station_id"].GetString(), where.c_str());
            std::unique_ptr<CWFItemObject> item(catalogue.GetObjectConfigByID(id));
            ASSERT_NE(item, nullptr) << where;
            EXPECT_EQ(item->GetObjectType(), CWFItemObject::WFOT_WORKNODE) << where;
            EXPECT_EQ(item->GetObjectTypeForView(), 0) << where;
            EXPECT_EQ(item->GetLongValue(u"TextPosition"), 1) << where;
            EXPECT_EQ(item->GetDefaultText(), station->GetStringValue(u"Caption")) << where;
            EXPECT_EQ(item->GetImage(), station->GetStringValue(u"Image")) << where;
            auto properties = item->GetAllProperties();
            // Set over all property groups of the item; a type other than the text type counts as
            // a number.
            bool text = false;
            bool number = false;
            for (const auto& group : properties) {
                for (const CWFItemProperty* p : group.second) {
                    EXPECT_FALSE(p->GetPropertyName().empty()) << where;
                    (p->GetType() == u"字符串" ? text : number) = true;
                }
            }
            // Frees the properties that GetAllProperties handed over, so it has to come after the
            // loop that reads them.
            CWFItemObject::DeleteProperties(properties);
            EXPECT_TRUE(text && number) << where << " declares both value types";
            auto devices = item->GetAllDevices();
            CListAutoClean<CJsonObject> devicesGuard(devices);
            EXPECT_FALSE(devices.empty()) << where;
        }
    }
    EXPECT_EQ(seen,
              "[机加线]ST-MC-01,ST-MC-02,ST-MC-03,"
              "[检测线]ST-QC-01,ST-QC-02,"
              "[装配线]ST-AS-01,ST-AS-02,ST-AS-03,");
}
