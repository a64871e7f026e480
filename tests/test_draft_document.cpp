// Drafts in the library: the container's route written as it stands and
// read back by the adapter's own load into the same container, the
// document's other members kept in their places.
#include <gtest/gtest.h>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfDraft.h"
#include "foundation/CJsonObject.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawObject.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

namespace {

// An ordered document (steps nested in their operation's "Next") whose
// route breaks a rule: operation 2 ends it as well as operation 5.
constexpr const char* kOrdered =
    R"({"Name":"r","WorkNodes":[)"
    R"({"id":"1","name":"a","element_type":0,"__objecttype__":0,"Next":[)"
    R"({"id":"3","name":"s","element_type":0,"__objecttype__":1,"Next":[{"id":"9"}]}]},)"
    R"({"id":"2","name":"b","element_type":0,"__objecttype__":0,"Next":[]},)"
    R"({"id":"5","name":"c","element_type":0,"__objecttype__":0}],)"
    R"("Version":2,)"
    R"("WorkLines":[{"id":"4","element_type":1,"__objecttype__":2,"StartID":"3","EndID":"1"}],)"
    R"("__draft__":false})";

std::vector<std::u16string> Ids(CDrawProcess& process) {
    std::vector<std::u16string> ids;
    for (CDrawObject* e : process.GetAllElements()) ids.push_back(e->GetID());
    return ids;
}

std::vector<std::string> Keys(const std::string& text) {
    CJsonObject doc;
    doc.CreateFromUtf8(text);
    std::list<std::u16string> keys;
    doc.GetAllKey(keys);
    std::vector<std::string> out;
    for (const auto& k : keys) out.push_back(platform::ToUtf8(k));
    return out;
}

}  // namespace

TEST(DraftDocument, ReadsBackIntoTheSameContainerWithTheOtherMembersInTheirPlaces) {
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject unused;
    ASSERT_EQ(adapter.LoadWFFromString(platform::FromUtf8(kOrdered), unused), 0);
    ASSERT_EQ(Ids(process), (std::vector<std::u16string>{u"1", u"3", u"2", u"5", u"4"}));
    const CWfDraft::Records records = CWfDraft::Capture(process);
    ASSERT_EQ(records.nodes.size(), 4u);
    ASSERT_EQ(records.lines.size(), 1u);

    const std::string draft = CWfDraft::Compose(kOrdered, records, true);
    EXPECT_EQ(Keys(draft),
              (std::vector<std::string>{"Name", "WorkNodes", "Version", "WorkLines", "__draft__"}));
    CJsonObject doc;
    doc.CreateFromUtf8(draft);
    EXPECT_TRUE(CWfDraft::IsDraft(doc));

    // Read back: the same elements in the same order with the same records;
    // the step is loaded once, from its own record.
    CDrawProcess again;
    C3DWfDataAdapter reader(&again);
    ASSERT_EQ(reader.LoadWFFromString(platform::FromUtf8(draft), unused), 0);
    EXPECT_EQ(Ids(again), Ids(process));
    const CWfDraft::Records reread = CWfDraft::Capture(again);
    EXPECT_EQ(reread.nodes, records.nodes);
    EXPECT_EQ(reread.lines, records.lines);
    EXPECT_EQ(reader.CheckWF(), adapter.CheckWF());
    EXPECT_NE(adapter.CheckWF(), 0);

    // Not a draft: the mark goes, the rest stays.
    const std::string plain = CWfDraft::Compose(draft, records, false);
    EXPECT_EQ(Keys(plain), (std::vector<std::string>{"Name", "WorkNodes", "Version", "WorkLines"}));
}

TEST(DraftDocument, ARootWithoutTheRouteGetsItAfterItsMembersAndARootThatIsNoObjectIsRefused) {
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject unused;
    ASSERT_EQ(adapter.LoadWFFromString(u"{\"WorkNodes\":[{\"id\":\"1\"}],\"WorkLines\":[]}", unused),
              0);
    const CWfDraft::Records records = CWfDraft::Capture(process);
    EXPECT_EQ(Keys(CWfDraft::Compose("", records, true)),
              (std::vector<std::string>{"__draft__", "WorkNodes", "WorkLines"}));
    EXPECT_EQ(Keys(CWfDraft::Compose(R"({"a":"x"})", {}, false)),
              (std::vector<std::string>{"a", "WorkNodes", "WorkLines"}));
    for (const char* bad : {"[1]", "{\"a\":", "nonsense"}) {
        try {
            CWfDraft::Compose(bad, records, true);
            ADD_FAILURE() << bad << " was taken";
        } catch (const CVantorException& e) {
            EXPECT_LT(e.GetCode(), 0) << bad;
        }
    }
}
