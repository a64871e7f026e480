#include "foundation/RaiseException.h"

#include "foundation/CVantorException.h"

// Diagnostic capture is attached by CStackCapture (dump and stack modes).
void RaiseVantorException(HRESULT code, const std::u16string& message) {
    throw CVantorException(code, message);
}
