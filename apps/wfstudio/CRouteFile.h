#pragma once
// The route a planner works on, as a file: opening it into the designer's
// container, saving the ordered document the data adapter writes, and the
// recovery copy of work not yet saved.
//
// Opening never costs what the window holds: a file is loaded into a
// container of its own, which the designer's one replacing path swaps in
// only when the file loaded there. Saving keeps the opened document's other root
// members (name, version, product) and replaces "WorkNodes" and "WorkLines"
// with the ordered ones; nothing is written when the route fails
// validation, unless it is written as a draft (adapters/CWfDraft.h): the
// route as it stands, read back the same. Every write goes through the
// library's atomic file writer.
#include <QCoreApplication>

#include <functional>
#include <string>

#include "foundation/CJsonObject.h"
#include "platform/Types.h"

class CDrawProcess;

class CRouteFile {
    Q_DECLARE_TR_FUNCTIONS(CRouteFile)

public:
    struct Result {
        LONG code = 0;        // 0, or the failing result code
        std::string message;  // for the planner; empty on success
        bool ok() const { return code == 0; }
    };

    // Loads path into trial, an empty container, reading and parsing the
    // file once: the route and the root members a save keeps come from the
    // same bytes. On failure the message says what is wrong with the file
    // (missing, a folder, not a route) and the opened document stays the
    // one before.
    Result Open(const std::string& path, CDrawProcess& trial);

    // Writes the ordered document a save produced ("WorkNodes" and
    // "WorkLines") to path, inside the opened document's other root members.
    // The draft mark is dropped.
    Result Write(const std::string& path, const CJsonObject& saved);
    // Writes the container's route as a draft, inside the opened
    // document's other root members; no rule is checked.
    Result WriteDraft(const std::string& path, CDrawProcess& process);
    // Whether the route was opened from, or last written as, a draft.
    bool IsDraft() const { return m_isDraft; }
    // The code the validation save would report, found by the route's rules
    // alone (nothing ordered or written): 0 or the first rule failed.
    static LONG Validate(CDrawProcess& process);

    // The container's elements as they stand, valid or not, as a document
    // the adapter loads again: every node at the top of "WorkNodes" (no
    // "Next"), every line in "WorkLines", the opened document's other root
    // members, and source naming the route file the work belongs to ("" for
    // a new route). A draft's mark is kept.
    std::string FlatDocument(CDrawProcess& process, const std::string& source) const;
    // The root members of that document without the route: a small text,
    // for composing it elsewhere (CWfDraft::Compose).
    std::string RecoveryRoot(const std::string& source) const;
    // The route file a recovery document names, "" when none.
    static std::string RecoveredSource(const std::string& recoveryPath);

    // Forgets the opened document: the next save writes a route of its own.
    void Reset();

    // The member of a recovery document that names its route file.
    static constexpr const char16_t* kSourceMember = u"__recovered_from__";

    // The planner's text of a code: the error file's message, then the code.
    static std::string MessageOf(LONG code, const std::string& detail = {});
    // The error file's message alone, "" when it has none.
    static std::string TextOf(LONG code);
    // "0x88000008".
    static std::string CodeText(LONG code);

private:
    static Result CheckPath(const std::string& path);
    // Keeps document's root members, its route arrays left empty in place.
    void KeepMembersOf(const CJsonObject& document);

    // The opened file's root members (with "WorkNodes" and "WorkLines"
    // empty), which a save keeps.
    CJsonObject m_document;
    bool m_hasDocument = false;
    bool m_isDraft = false;
};
