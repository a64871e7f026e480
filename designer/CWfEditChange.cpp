/*
 * Estimates the memory an edit's description takes: the object itself, its name and the four
 * record lists, counted by lengths in use, not capacities.
 */
#include "designer/CWfEditChange.h"

namespace {

std::size_t BytesOf(const std::vector<CWfEditChange::Record>& records) {
    std::size_t bytes = 0;
    for (const CWfEditChange::Record& r : records)
        bytes += sizeof r + r.id.size() * sizeof(char16_t) + r.text.size();
    return bytes;
}

}  // namespace

std::size_t CWfEditChange::Bytes() const {
    return sizeof *this + name.size() * sizeof(char16_t) + BytesOf(added) + BytesOf(removed) +
           BytesOf(before) + BytesOf(after);
}
