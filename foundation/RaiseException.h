#pragma once
// The raise sequence of the nested-member accessors: decide from the marker
// files beside the running executable whether to capture a diagnostic (an ELF
// core file, or a symbolised stack trace), attach it, and throw.
#include <string>

#include "platform/Types.h"

[[noreturn]] void RaiseVantorException(HRESULT code, const std::u16string& message);
