/*
 * Converts the message to UTF-8 while constructing, so what() allocates nothing.
 */
#include "foundation/CVantorException.h"

#include "platform/CString.h"

CVantorException::CVantorException(HRESULT code, std::u16string message)
    : m_code(code), m_message(std::move(message)), m_what(platform::ToUtf8(m_message)) {}
