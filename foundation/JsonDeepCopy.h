#pragma once
// Deep copy of a JSON value into another document's pool, in one pass with
// exactly sized member and element arrays. RapidJSON's own copy replays the
// value as parse events into a temporary document, which costs two heap
// blocks and a second pass per copied record.
#include "foundation/CJsonObject.h"

namespace wfjson {

GenericValue2 DeepCopy(const GenericValue2& source, GenericAllocator2& allocator);

// A copy of an object whose member key holds value (moved in) instead of a
// copy of its own value: in the member's place, or appended when the object
// has no such member. The object's own value of that member is not copied.
GenericValue2 DeepCopyReplacing(const GenericValue2& object, std::string_view key,
                                GenericValue2& value, GenericAllocator2& allocator);

// Appends a member named by constant text (a literal, which the name then
// refers to), as the object's AddMember would. A full member array grows by
// exactly one member rather than by half: the pool never frees the array
// left behind, so the spare half would be kept for nothing.
void AppendMember(GenericValue2& object, GenericValue2::StringRefType key, GenericValue2& value,
                  GenericAllocator2& allocator);

}  // namespace wfjson
