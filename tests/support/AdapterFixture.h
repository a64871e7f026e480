#pragma once
// The fixtures the data adapter's tests share: a route loaded from text into
// a fresh container, the adapter's protected loader and walks, and the
// command line's check.
#include <string>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "foundation/CVantorException.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"
#include "support/RouteFixture.h"

namespace wftest {

// Loads a route text into a fresh container and saves it.
struct Route {
    explicit Route(const std::string& text) : adapter(&process) {
        CJsonObject unused;
        loadCode = adapter.LoadWFFromString(platform::FromUtf8(text), unused);
    }
    LONG Save() { return adapter.SaveWF(saved); }
    std::string Order() const { return SavedOrder(saved.ToJsonUtf8()); }

    CDrawProcess process;
    C3DWfDataAdapter adapter;
    CJsonObject saved;
    LONG loadCode = 0;
};

// Exposes the loader that reads a document object and the ordering walks.
class CObjectLoader : public C3DWfDataAdapter {
public:
    using C3DWfDataAdapter::C3DWfDataAdapter;
    using C3DWfDataAdapter::GetSerialNodes;
    using C3DWfDataAdapter::GetSiblingNodes;
    using C3DWfDataAdapter::GetStartNodes;
    using C3DWfDataAdapter::GetStepNodes;
    using C3DWfDataAdapter::LoadWFFromObject;
    const CNodeRelationMap& Prev() const { return m_mapPrevNodes; }
};

inline std::vector<std::u16string> Ids(const CDrawProcess& p) {
    std::vector<std::u16string> ids;
    for (CDrawObject* e : p.GetAllElements()) ids.push_back(e->GetID());
    return ids;
}

// The code of the command line's check: the route read keeping only the
// members the check reads, loaded taking the records, checked.
inline LONG CheckKeepingCheckedMembers(const std::string& text) {
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject document;
    try {
        document.CreateFromUtf8(text, C3DWfDataAdapter::RouteReading(false));
    } catch (const CVantorException& e) {
        return e.GetCode();
    }
    const LONG code = adapter.LoadWFTakingFrom(document);
    return code != 0 ? code : adapter.CheckWF();
}

}  // namespace wftest

// The adapter's tests name the fixtures as their own.
using wftest::CheckKeepingCheckedMembers;
using wftest::CObjectLoader;
using wftest::Ids;
using wftest::Route;
using wftest::RouteText;
using wftest::SavedOrder;
