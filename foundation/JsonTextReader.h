#pragma once
// Reading JSON text into a RapidJSON document, with numbers converted by the
// standard library rather than by the reader's own conversion.
//
// The reader's full-precision conversion misbehaves on unusual numbers: a
// zero with a far exponent ("0e-30") reads as an arbitrary tiny number, and
// long significands with far exponents read outside its table of powers. Its
// plain conversion loses the last bits, so a saved document would drift. The
// reader therefore hands every number over as text; integers become the same
// integer kinds the reader gives them (32-bit, then 64-bit, signed when
// negative), everything else the correctly rounded double
// (std::from_chars, independent of the process's locale).
#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/CJsonObject.h"

namespace wfjson {

struct TextReadResult {
    bool ok = true;
    bool invalidEncoding = false;  // the text is not valid UTF-8
    bool tooDeep = false;          // arrays and objects nest deeper than allowed
    bool readError = false;        // the file could not be read
    size_t offset = 0;             // byte offset of the failure
    std::string message;           // what failed, in English
};

// Replaces the document's content by the value of text. A whole byte-order
// mark at the very start is skipped (offsets still count it); the text is
// accepted only when its value and trailing white space are all of it, so
// a NUL byte does not end it early. UTF-8 is validated;
// nesting deeper than maxDepth fails the read before the reader goes deeper,
// so its recursion is bounded by maxDepth. A number too large for a double
// fails the read too. On failure the document's content is unspecified.
// route: see JsonRouteReading (CJsonObject.h).
TextReadResult ReadText(std::string_view text, GenericDocument2& document, int maxDepth,
                        const JsonRouteReading& route = {});

// The same for the rest of an open file, read a block at a time, so that
// the text is never held whole. Its outcome, offsets included, is the one
// ReadText gives for the file's bytes: a text that fails is read again
// whole and reported by ReadText. The file must be positioned at its start
// and allow seeking.
TextReadResult ReadFileText(std::FILE* file, GenericDocument2& document, int maxDepth,
                            const JsonRouteReading& route = {});

}  // namespace wfjson
