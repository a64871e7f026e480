/*
 * Plays the part of a host's error services and records what callers do with them. Contexts and
 * displays refer back to the services object: they read its settings at the time of the call and
 * write their results into it, so it must outlive them. A display gathers errors in its
 * collection, and Show appends a snapshot to the shown list.
 */
#include "editor/CRecordingErrorServices.h"

#include "editor/CDefaultErrorServices.h"

namespace {

class CCollection : public IErrorCollection {
public:
    CRecordingErrorServices::Shown now;
    // Style and recorded errors are reset along with the items.
    void Clear() override { now = CRecordingErrorServices::Shown(); }
    void Add(const IErrorItem& item) override {
        now.items.push_back({item.GetCode(), item.GetPosition(), item.GetAttribute()});
    }
    void SetStyle(LONG style) override { now.style = style; }
    void SetRecorded(const CRecordedErrors& errors) override { now.recorded = errors; }
};

class CDisplay : public IErrorDisplay {
public:
    explicit CDisplay(CRecordingErrorServices& owner) : m_owner(owner) {}
    // Yielding null here makes a caller prove that it falls back to the second getter.
    IErrorCollection* GetCollection() override {
        return m_owner.collectionInSecondGetter ? nullptr : &m_collection;
    }
    IErrorCollection* GetSecondCollection() override { return &m_collection; }
    // The state is copied, so refilling the collection later does not alter an earlier record.
    void Show() override { m_owner.shown.push_back(m_collection.now); }

private:
    CRecordingErrorServices& m_owner;
    CCollection m_collection;
};

class CContext : public IErrorContext {
public:
    explicit CContext(CRecordingErrorServices& owner) : m_owner(owner) {}
    CRecordedErrors GetRecorded() const override { return m_owner.toRecord; }
    // Clearing is only counted; toRecord stays, and the next context hands out the same errors.
    void Clear() override { ++m_owner.contextsCleared; }

private:
    CRecordingErrorServices& m_owner;
};

class CList : public IErrorList {
public:
    // No recorded errors give false and an empty list, while a recorded but empty list gives true
    // with count 0.
    bool Attach(const CRecordedErrors& errors) override {
        m_errors = errors.value_or(std::vector<CHostError>());
        return errors.has_value();
    }
    size_t GetCount() const override { return m_errors.size(); }
    // Each call makes a new item that the caller owns; an index past the end gives null.
    std::unique_ptr<IErrorItem> GetItem(size_t i) const override {
        return i < m_errors.size() ? std::make_unique<CErrorItemValue>(m_errors[i]) : nullptr;
    }

private:
    std::vector<CHostError> m_errors;
};

}  // namespace

std::unique_ptr<IErrorContext> CRecordingErrorServices::CreateContext() {
    return contextAvailable ? std::make_unique<CContext>(*this) : nullptr;
}
std::unique_ptr<IErrorDisplay> CRecordingErrorServices::CreateDisplay() {
    return std::make_unique<CDisplay>(*this);
}
std::unique_ptr<IErrorList> CRecordingErrorServices::CreateList() {
    return listAvailable ? std::make_unique<CList>() : nullptr;
}
std::unique_ptr<IErrorItem> CRecordingErrorServices::CreateItem() {
    return std::make_unique<CErrorItemValue>();
}
