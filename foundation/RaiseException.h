#pragma once
// The raise sequence of the nested-member accessors: decide from the marker
// files beside the running executable whether to capture a diagnostic (an ELF
// core file, or a symbolised stack trace), attach it, and throw.
#include <string>

#include "platform/Types.h"

// Core files one process writes at most in dump mode. Each holds the whole
// address space, so a run that raises often would otherwise fill the disk.
// Once the limit is reached the log says so, once, and every further raise
// carries a stack trace of the raising thread as its diagnostic instead.
constexpr int kMaxDumpsPerProcess = 4;

[[noreturn]] void RaiseVantorException(HRESULT code, const std::u16string& message);
