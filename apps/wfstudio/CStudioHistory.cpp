#include "CStudioHistory.h"

#include <QUndoCommand>

namespace {

// Fast compression: a route document is repetitive text and shrinks many
// times even at the lowest level, which keeps commits quick.
constexpr int kCompression = 1;

CStudioHistory::Document Pack(const std::string& text) {
    return std::make_shared<const QByteArray>(qCompress(reinterpret_cast<const uchar*>(text.data()),
                                                        static_cast<qsizetype>(text.size()), kCompression));
}

std::string Unpack(const CStudioHistory::Document& document) {
    const QByteArray text = qUncompress(*document);
    return std::string(text.constData(), static_cast<size_t>(text.size()));
}

// One step: the documents before and after it. The first redo is the edit
// itself, already made on the canvas.
class CRouteStep : public QUndoCommand {
public:
    static constexpr int kMergeId = 1;

    CRouteStep(CStudioHistory& history, const QString& text, CStudioHistory::Document before,
               CStudioHistory::Document after, int mergeKey)
        : QUndoCommand(text), m_history(history), m_before(std::move(before)), m_after(std::move(after)),
          m_mergeKey(mergeKey) {}

    int id() const override { return m_mergeKey >= 0 ? kMergeId : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const CRouteStep*>(other);
        if (next->m_mergeKey != m_mergeKey) return false;
        m_after = next->m_after;
        return true;
    }
    void undo() override { m_history.Apply(m_before); }
    void redo() override {
        if (m_done) m_history.Apply(m_after);
        m_done = true;
    }
    std::size_t Bytes() const { return static_cast<std::size_t>(m_after->size()); }
    std::size_t BeforeBytes() const { return static_cast<std::size_t>(m_before->size()); }

private:
    CStudioHistory& m_history;
    CStudioHistory::Document m_before;
    CStudioHistory::Document m_after;
    int m_mergeKey;
    bool m_done = false;
};

}  // namespace

CStudioHistory::CStudioHistory(Snapshot snapshot, Restore restore, QObject* parent)
    : QObject(parent), m_snapshot(std::move(snapshot)), m_restore(std::move(restore)) {
    m_stack.setUndoLimit(kUndoLimit);
    m_current = Pack(m_snapshot());
}

void CStudioHistory::Reset() {
    m_stack.clear();
    m_current = Pack(m_snapshot());
    m_stack.setClean();
}

bool CStudioHistory::Commit(const QString& text, int mergeKey) {
    Document after = Pack(m_snapshot());
    if (*after == *m_current) return false;
    Document before = m_current;
    m_current = after;
    m_stack.push(new CRouteStep(*this, text, std::move(before), std::move(after), mergeKey));
    return true;
}

void CStudioHistory::Apply(const Document& document) {
    m_current = document;
    m_restore(Unpack(document));
}

std::string CStudioHistory::Current() const { return Unpack(m_current); }

std::size_t CStudioHistory::HeldBytes() const {
    // Each step's end document, and the start of the first step (the
    // documents between are shared).
    if (m_stack.count() == 0) return static_cast<std::size_t>(m_current->size());
    std::size_t bytes = static_cast<const CRouteStep*>(m_stack.command(0))->BeforeBytes();
    for (int i = 0; i < m_stack.count(); ++i)
        bytes += static_cast<const CRouteStep*>(m_stack.command(i))->Bytes();
    return bytes;
}
