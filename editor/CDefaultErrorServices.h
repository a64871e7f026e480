#pragma once
// The error services of the library itself, used while no host registered
// its own: the context has recorded nothing, there is no list, items keep
// their three values, and the display shows one message box with a line
// per error: its code, its message from the error information file and its
// position ("0x88000001 <message> (WfDesignerView:2184)").
#include "editor/IErrorServices.h"

class CDefaultErrorServices : public IErrorServices {
public:
    std::unique_ptr<IErrorContext> CreateContext() override;
    std::unique_ptr<IErrorDisplay> CreateDisplay() override;
    std::unique_ptr<IErrorList> CreateList() override { return nullptr; }
    std::unique_ptr<IErrorItem> CreateItem() override;

    static CDefaultErrorServices& Instance();
    // The line the display shows for one error.
    static std::u16string ErrorLine(const CHostError& error);
};

// An item that only keeps its values; hosts may use it too.
class CErrorItemValue : public IErrorItem {
public:
    CErrorItemValue() = default;
    explicit CErrorItemValue(const CHostError& error) : m_error(error) {}
    void SetCode(LONG code) override { m_error.code = code; }
    LONG GetCode() const override { return m_error.code; }
    void SetPosition(const std::u16string& position) override { m_error.position = position; }
    std::u16string GetPosition() const override { return m_error.position; }
    void SetAttribute(LONG value) override { m_error.attribute = value; }
    LONG GetAttribute() const override { return m_error.attribute; }
    const CHostError& Value() const { return m_error; }

private:
    CHostError m_error;
};
