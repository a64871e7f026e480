/*
 * Supplies fallback error services that put errors into a message box, and keeps the slot through
 * which a host's services replace them. A display owns one collection; callers fill it with copied
 * values, and Show turns these into text, one ErrorLine per error. The context here never has
 * anything recorded, so a failed save reported through these services takes the single-report
 * path.
 */
#include "editor/CDefaultErrorServices.h"

#include "foundation/CErrorInfoReporter.h"
#include "platform/IMessageBox.h"
#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<IErrorServices> g_services;

class CEmptyContext : public IErrorContext {
public:
    CRecordedErrors GetRecorded() const override { return std::nullopt; }
    void Clear() override {}
};

class CMessageBoxCollection : public IErrorCollection {
public:
    void Clear() override { m_errors.clear(); }
    void Add(const IErrorItem& item) override {
        m_errors.push_back({item.GetCode(), item.GetPosition(), item.GetAttribute()});
    }
    void SetStyle(LONG) override {}
    // Recorded errors replace what was added before; an empty optional leaves the collection as it
    // is.
    void SetRecorded(const CRecordedErrors& errors) override {
        if (errors) m_errors = *errors;
    }
    const std::vector<CHostError>& Errors() const { return m_errors; }

private:
    std::vector<CHostError> m_errors;
};

class CMessageBoxDisplay : public IErrorDisplay {
public:
    IErrorCollection* GetCollection() override { return &m_collection; }
    // Both getters yield the same collection, so it does not matter which one a caller tries
    // first. The display owns it, and the pointer is valid only as long as the display.
    IErrorCollection* GetSecondCollection() override { return &m_collection; }
    void Show() override {
        std::u16string text;
        for (const CHostError& e : m_collection.Errors()) {
            if (!text.empty()) text += u"\n";
            text += CDefaultErrorServices::ErrorLine(e);
        }
        // A collection without errors opens no box.
        if (!text.empty()) IMessageBox::Current().ShowMessage(text, u"", MB_OK);
    }

private:
    CMessageBoxCollection m_collection;
};

}  // namespace

IErrorServices& IErrorServices::Current() {
    return g_services.Get(CDefaultErrorServices::Instance());
}
IErrorServices* IErrorServices::Install(IErrorServices* services) {
    return g_services.Install(services);
}

// Built on first use, so it is ready even when called during static initialization elsewhere.
CDefaultErrorServices& CDefaultErrorServices::Instance() {
    static CDefaultErrorServices services;
    return services;
}

std::unique_ptr<IErrorContext> CDefaultErrorServices::CreateContext() {
    return std::make_unique<CEmptyContext>();
}
std::unique_ptr<IErrorDisplay> CDefaultErrorServices::CreateDisplay() {
    return std::make_unique<CMessageBoxDisplay>();
}
std::unique_ptr<IErrorItem> CDefaultErrorServices::CreateItem() {
    return std::make_unique<CErrorItemValue>();
}

std::u16string CDefaultErrorServices::ErrorLine(const CHostError& error) {
    std::u16string message;
    // Only the message lookup is guarded; the key is formed outside, so a failing lookup costs the
    // text but not the code.
    try {
        message = CErrorInfoReporter::GetInstance()->GetErrorMessage(error.code);
    } catch (...) {
        // An entry of the wrong shape in the error file: the code still shows.
        message = u"未知错误！";
    }
    std::u16string line = CErrorInfoReporter::CodeKey(error.code) + u" " + message;
    if (!error.position.empty()) line += u" (" + error.position + u")";
    return line;
}
