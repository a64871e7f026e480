/*
 * Makes undo steps by comparing the route with the state kept in m_current. Commit captures the
 * route, puts the difference into a CRouteStep and pushes it; undo and redo of that step come back
 * through ApplyWhole or ApplyChanges, which call the window's hooks. Each of these ways must leave
 * m_current equal to the route as it stands, since the next Commit takes it as the state before
 * the edit.
 */
#include "CStudioHistory.h"

#include <QUndoCommand>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Fast compression: a route document is repetitive text and shrinks many
// times even at the lowest level, which keeps commits quick.
constexpr int kCompression = 1;

// The text is shared and constant, so merging two steps copies a pointer and not the route.
CStudioHistory::Document Pack(const std::string& text) {
    return std::make_shared<const QByteArray>(qCompress(reinterpret_cast<const uchar*>(text.data()),
                                                        static_cast<qsizetype>(text.size()),
                                                        kCompression));
}

std::size_t BytesOf(const CRouteRecords::Changes& changes) {
    std::size_t bytes = 0;
    for (const auto& c : changes)
        bytes += sizeof c + c.id.size() * sizeof(char16_t) + c.record.size();
    return bytes;
}

// One step. The first redo is the edit itself, already made on the canvas.
class CRouteStep : public QUndoCommand {
public:
    static constexpr int kMergeId = 1;

    CRouteStep(CStudioHistory& history, const QString& text, int mergeKey)
        : QUndoCommand(text), m_history(history), m_mergeKey(mergeKey) {}

    // Whole: the route before and after.
    CStudioHistory::Document wholeBefore, wholeAfter;
    // In place: the records the edit changed, before and after.
    CRouteRecords::Changes before, after;

    bool Whole() const { return wholeBefore != nullptr; }

    // QUndoStack tries a merge only when both ids are equal and not -1, so a step without a merge
    // key stays on its own.
    int id() const override { return m_mergeKey >= 0 ? kMergeId : -1; }
    // Folds a later step into this one. If this step changed places 2 and 5 and the next 5 and 7,
    // before keeps its own 2 and 5 and gains 7, while after keeps 2, takes the newer 5 and gains
    // 7. A whole step and an in-place step do not mix.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const CRouteStep*>(other);
        if (next->m_mergeKey != m_mergeKey || next->Whole() != Whole()) return false;
        if (Whole()) {
            wholeAfter = next->wholeAfter;
            return true;
        }
        // Each record's first before and last after, by place again.
        std::unordered_set<std::size_t> seen;
        for (const auto& c : before) seen.insert(c.at);
        for (const auto& c : next->before)
            if (seen.insert(c.at).second) before.push_back(c);
        std::unordered_map<std::size_t, size_t> at;
        for (size_t i = 0; i < after.size(); ++i) at.emplace(after[i].at, i);
        for (const auto& c : next->after) {
            if (auto it = at.find(c.at); it != at.end()) after[it->second].record = c.record;
            else after.push_back(c);
        }
        const auto byPlace = [](const CRouteRecords::Change& a, const CRouteRecords::Change& b) {
            return a.at < b.at;
        };
        // Added places land at the end, but Apply finds its elements in one forward walk and needs
        // them ascending.
        std::sort(before.begin(), before.end(), byPlace);
        std::sort(after.begin(), after.end(), byPlace);
        return true;
    }
    void undo() override {
        if (Whole()) m_history.ApplyWhole(wholeBefore);
        else m_history.ApplyChanges(before);
    }
    void redo() override {
        // Pushing a step makes the stack call redo at once. That first call only sets the flag, as
        // the canvas already shows the edit.
        if (m_done) {
            if (Whole()) m_history.ApplyWhole(wholeAfter);
            else m_history.ApplyChanges(after);
        }
        m_done = true;
    }
    std::size_t Bytes() const {
        if (Whole()) return static_cast<std::size_t>(wholeBefore->size() + wholeAfter->size());
        return BytesOf(before) + BytesOf(after);
    }

private:
    CStudioHistory& m_history;
    int m_mergeKey;
    bool m_done = false;
};

}  // namespace

CStudioHistory::CStudioHistory(Hooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)) {
    // QUndoStack takes a limit only while it is empty, so this comes before any step.
    m_stack.setUndoLimit(kUndoLimit);
    m_current = m_hooks.capture();
}

void CStudioHistory::Reset() {
    m_stack.clear();
    m_current = m_hooks.capture();
    m_stack.setClean();
}

bool CStudioHistory::Commit(const QString& text, int mergeKey) {
    CRouteRecords now = m_hooks.capture();
    auto step = std::make_unique<CRouteStep>(*this, text, mergeKey);
    // The same identifiers in the same order mean that index i is the same element in both
    // captures. An added, removed or reordered element makes a whole step.
    if (now.ids == m_current.ids) {
        for (size_t i = 0; i < now.records.size(); ++i) {
            if (now.records[i] == m_current.records[i]) continue;
            // The old record may be moved out because m_current is replaced below; the new one is
            // copied because it stays in now. When nothing differs, nothing was moved and
            // m_current is still whole.
            step->before.push_back({i, now.ids[i], std::move(m_current.records[i])});
            step->after.push_back({i, now.ids[i], now.records[i]});
        }
        if (step->after.empty()) return false;
    } else {
        step->wholeBefore = Pack(m_current.Document());
        step->wholeAfter = Pack(now.Document());
    }
    m_current = std::move(now);
    m_stack.push(step.release());
    return true;
}

void CStudioHistory::ApplyWhole(const Document& document) {
    const QByteArray text = qUncompress(*document);
    m_hooks.rebuild(std::string(text.constData(), static_cast<size_t>(text.size())));
    m_current = m_hooks.capture();
}

void CStudioHistory::ApplyChanges(const CRouteRecords::Changes& changes) {
    if (!m_hooks.update(changes)) {
        // The elements are not those the step was made on: the route as it
        // is stays, and the history starts from it.
        m_current = m_hooks.capture();
        return;
    }
    // Only the changed places are brought up to date, which spares a capture of the whole route.
    for (const auto& c : changes) m_current.records[c.at] = c.record;
}

std::size_t CStudioHistory::HeldBytes() const {
    std::size_t bytes = m_current.Bytes();
    for (int i = 0; i < m_stack.count(); ++i)
        bytes += static_cast<const CRouteStep*>(m_stack.command(i))->Bytes();
    return bytes;
}
