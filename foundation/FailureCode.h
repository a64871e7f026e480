#pragma once
// The code an exported operation returns for the exception it caught, so
// that every operation returning a code turns failures into codes the same
// way: a coded exception gives its own code, running out of memory gives
// 0x8007000E (kOutOfMemory) and any other exception 0x80004005.
#include <string>

#include "platform/Types.h"

namespace wf {

// Call only inside a catch block: classifies the exception being handled.
// message (when given) receives its text for the user.
HRESULT CurrentFailureCode(std::u16string* message = nullptr) noexcept;

// Runs body (returning a code) and returns its code, or the code of the
// exception it let escape.
template <class F>
HRESULT CodeOf(F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return CurrentFailureCode();
    }
}

}  // namespace wf
