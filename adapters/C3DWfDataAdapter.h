#pragma once
// The data adapter of the designer's process container. Loading replaces the
// container's elements by those of a workflow document (a file, a text or a
// JSON object); saving validates the workflow against the grammar of a
// process route and writes the document with the operations in serial order,
// each carrying the work steps that lead into it in "Next".
//
// Document: "WorkNodes" (array of node records; on save the operations, each
// with "Next"), "WorkLines" (array of line records, "StartID"/"EndID" naming
// node "id"s). Other root members are neither read nor touched.
//
// The adapter never owns the container or its elements. The node and line
// lists and the two relation maps are the working state of ValidateWF.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/CSerialOrderWalk.h"
#include "adapters/CWfDataAdapter.h"

class CDrawProcess;
class CDrawObject;

class C3DWfDataAdapter : public CWfDataAdapter {
public:
    explicit C3DWfDataAdapter(CDrawProcess* process = nullptr) : m_pProcess(process) {}
    C3DWfDataAdapter(const C3DWfDataAdapter&) = default;
    C3DWfDataAdapter& operator=(const C3DWfDataAdapter&) = default;
    ~C3DWfDataAdapter() override = default;

    // Checks the rules in order; on success writes "WorkNodes" and
    // "WorkLines" into result (nothing is written on failure).
    LONG ValidateWF(CJsonObject& result) override;
    LONG SaveWF(CJsonObject& result) override;
    // The code SaveWF would return, found by the rules alone: nothing is
    // ordered or written, and the library's own nodes and lines keep their
    // records as they are (their PrevSave writes nothing the rules read).
    LONG CheckWF();
    // SaveWF for a caller that drops the container right after it (as the
    // command-line save does): a record whose value lives in result's own
    // storage (a route loaded with LoadWFTakingFrom (result)) moves its
    // value into result instead of copying it, and is left without one.
    // The first such save after LoadWFTakingFrom, with no change to any
    // element counted in between (wfmodel::DrawChanges), leaves the records
    // of the library's nodes and lines that hold what their PrevSave writes
    // (StoredAsSaved) as loaded: a caller that writes into such a record
    // directly in between cannot count on PrevSave to put it back.
    LONG SaveWFTakingRecords(CJsonObject& result);
    // Both leave the result object alone; a failure leaves the container
    // holding what was loaded before it (nothing, for a bad document).
    LONG LoadWFFromFile(const std::u16string& path, CJsonObject& result) override;
    LONG LoadWFFromString(const std::u16string& text, CJsonObject& result) override;
    // Loads document's workflow as the two above do, taking the values of
    // its "WorkNodes" and "WorkLines" over instead of copying them: both
    // members are left null, the other members as they were. For a
    // caller that read the document to save into it next (SaveWF rewrites
    // both members), so the route is read and held once. The work steps in
    // an operation's "Next" become records of their own and that "Next" is
    // left empty until the next save writes the steps into it (the "Next"
    // of any other node, which a save keeps, stays whole). The nodes'
    // pictures are not loaded (GetBitmap is empty). A view is copied.
    LONG LoadWFTakingFrom(CJsonObject& document);
    // Loads document's workflow as LoadWFFromFile does (the work steps of
    // "Next" copied, the nodes' pictures loaded), the records taking the
    // values of its "WorkNodes" and "WorkLines" over and sharing its
    // storage: both members are left null and the document holds only its
    // other root members. For a caller that parsed a file once and keeps
    // those members (wfstudio's open). A view is copied.
    LONG LoadWFTaking(CJsonObject& document);
    // The members of the records that LoadWFTakingFrom and CheckWF read or
    // write. A route read keeping only these (JsonRouteReading) checks with
    // the code of the route read whole, in a fraction of its memory; it
    // serves CheckWF only, since its records lack what a save writes.
    static const std::vector<std::string_view>& CheckedMembers();
    // The arrays and objects of the records that LoadWFTakingFrom and
    // SaveWFTakingRecords read or write; a save reading passes the others
    // through as text (they read back whole when looked up).
    static const std::vector<std::string_view>& SavedMembers();
    // How a route file is best read for a save (room for the members it
    // appends, the members only written back passed through as text) or for
    // CheckWF alone (CheckedMembers only).
    static JsonRouteReading RouteReading(bool forSave);

    CDrawProcess* GetProcess() const { return m_pProcess; }

protected:
    // Raises coded exceptions: 0x85040001 / 0x85040002 when "WorkNodes" or
    // "WorkLines" is absent or not an array of objects. The document is read
    // only.
    virtual void LoadWFFromObject(const CJsonObject& document);

    // The ordering walks over m_mapPrevNodes / m_mapNextNodes (see
    // CSerialOrderWalk). Out lists are appended to, never cleared.
    void GetStartNodes(CDrawObject* node, CNodeList& out) const;
    void GetSiblingNodes(CDrawObject* node, CNodeList& out, const CNodeList& placed) const;
    // Sorts starts in place by "SerialNo"; all is not read.
    void GetSerialNodes(CNodeList& starts, const CNodeList& all, CNodeList& out) const;
    void GetStepNodes(CDrawObject* node, CNodeList& out, const CNodeRelationMap& prevNodes) const;

    CNodeList m_listWorkNodes;
    CNodeList m_listWorkLines;
    CDrawProcess* m_pProcess = nullptr;
    // node -> start nodes of the lines ending at it; node -> end nodes of the
    // lines starting at it. Sets iterate in creation order.
    CNodeRelationMap m_mapPrevNodes;
    CNodeRelationMap m_mapNextNodes;

private:
    // Empties the container, fills a document with parse and loads it.
    LONG LoadParsed(const std::function<void(CJsonObject&)>& parse);
    // Loads the records from the two arrays of document, which owns its
    // storage: the records take their values out of it and share it.
    // forSaving (the command line's load, which only checks and saves): the
    // work steps in an operation's "Next" are taken too, leaving that "Next"
    // empty, instead of being copied; and the nodes' pictures are not
    // loaded, since nothing is drawn (their records still read as a picture
    // load reads them, so records and failures stay the same).
    void LoadTaking(CJsonObject& document, bool forSaving = false);
    // How a run brings the records up to date before the rules: all of them
    // (a save), those nothing changed since a load left as they are, or only
    // those whose update could change a rule's finding (a check).
    enum class RecordUpdate { kAll, kChangedSinceLoad, kForTheRules };
    // ValidateWF, writing into result unless it is null; take: the records
    // in result's storage move their values into it.
    LONG Validate(CJsonObject* result, bool take = false, RecordUpdate update = RecordUpdate::kAll);
    // The rules (CWfRouteRules), stopping at the first failure; 0 when the
    // workflow may be written. Fills the lists and the relation maps.
    LONG CheckRules(CNodeList& startOperations, RecordUpdate update);
    // About the bytes the saved records will take.
    size_t RecordBytes() const;
    void WriteDocument(const CNodeList& startOperations, CJsonObject& result, bool take);

    // The object types of the nodes, read once per validation run.
    CNodeTypes m_nodeTypes;
    // The count of element changes when LoadWFTakingFrom last loaded the
    // container; cleared by the save that follows it.
    bool m_bLoadedForSaving = false;
    std::uint64_t m_nChangesAtLoad = 0;
};
