#pragma once
// Writing a JSON value as text, compact or indented by two spaces, with the
// bytes RapidJSON's Writer and PrettyWriter produce for it (a writer of our
// own: plain runs of a string are copied at once rather than byte by byte).
//
// The value is walked with a stack of its own, so nesting of any depth (a
// value built in memory is not limited as parsed text is) costs heap, not
// call stack. The text goes out in chunks: into a string whose capacity is
// reserved once from a size pass over the value, or to a chunk consumer, so
// a whole route's text never exists twice. A number that JSON cannot hold
// (NaN, infinity; only raw values can hold one) is written as 0, as
// SetDoubleValue stores it: the text is always whole JSON. A value passed
// through as text (JsonPassedValue.h) is written as the value it holds.
#include <functional>
#include <string>
#include <string_view>

#include "foundation/CJsonObject.h"

namespace wfjson {

// The length in bytes of the text WriteText gives for value.
size_t TextSize(const GenericValue2& value, bool pretty);

std::string WriteText(const GenericValue2& value, bool pretty);
// The same with reserve bytes reserved for the text instead of its counted
// size: an estimate that falls short costs a reallocation, one that is too
// large costs address space the text never touches.
std::string WriteText(const GenericValue2& value, bool pretty, size_t reserve);

// Appends the compact text of a value that is neither an array nor an
// object.
void AppendScalarText(const GenericValue2& scalar, std::string& text);

// Hands the text to write in chunks of up to some tens of kilobytes. Once
// write returns false nothing more is handed over, and the result is false.
bool WriteText(const GenericValue2& value, bool pretty,
               const std::function<bool(std::string_view)>& write);

}  // namespace wfjson
