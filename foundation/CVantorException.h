#pragma once
// The one coded exception of the system: a result code, a message and an
// optional diagnostic text (a stack trace or the path of a dump file).
#include <exception>
#include <string>

#include "platform/Types.h"

class CVantorException : public std::exception {
public:
    CVantorException(HRESULT code, std::u16string message);
    CVantorException(const CVantorException&) = default;
    CVantorException& operator=(const CVantorException&) = default;
    ~CVantorException() override = default;

    HRESULT GetCode() const { return m_code; }
    const std::u16string& GetMessage() const { return m_message; }
    void SetStackInfo(std::u16string info) { m_stackInfo = std::move(info); }
    const std::u16string& GetStackInfo() const { return m_stackInfo; }

    // The message in UTF-8.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    HRESULT m_code;
    std::u16string m_message;
    std::u16string m_stackInfo;
    std::string m_what;
};
