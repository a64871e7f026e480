#pragma once
// A value passed through as text: an array or object of a record that a
// reading hands over unread (see JsonRouteReading::passedMembers) is kept
// as the compact text the writer gives for it, in one string value, instead
// of as a tree of values. It takes a fraction of the memory, and writing it
// again is a copy of its bytes (indented as the tree would be). The string
// starts with the byte 0xFF, which no UTF-8 text holds, so it cannot be
// taken for a string the document read or was given.
//
// Such a value is read back as the tree it stands for the first time the
// member is looked up through CJsonObject (FindMemberValue and every
// accessor above it), so that no reader of the record sees the text.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CJsonObject.h"

namespace wfjson {

inline constexpr char kPassedMark = '\xFF';

inline bool IsPassedValue(const GenericValue2& v) {
    return v.IsString() && v.GetStringLength() > 0 && v.GetString()[0] == kPassedMark;
}
// The compact text a passed value holds.
inline std::string_view PassedText(const GenericValue2& v) {
    return std::string_view(v.GetString() + 1, v.GetStringLength() - 1);
}

// The tree a passed value stands for, its values in alloc.
GenericValue2 ReadPassedValue(const GenericValue2& passed, GenericAllocator2& alloc);

// Builds the text of a passed value from the reader's events, as the
// compact writer writes the value they make: names and strings escaped by
// the writer, numbers as it writes the numbers read. One builder serves
// value after value, keeping its memory.
class PassedValueText {
public:
    void Begin() {
        m_text.assign(1, kPassedMark);
        m_levels.clear();
        m_afterName = false;
    }
    void Start(bool object) {
        Separate();
        m_text.push_back(object ? '{' : '[');
        m_levels.push_back({object, 0});
    }
    void End() {
        m_text.push_back(m_levels.back().object ? '}' : ']');
        m_levels.pop_back();
    }
    void Name(std::string_view name);
    void Scalar(const GenericValue2& v);
    // A number whose text the writer would write as it stands.
    void Number(std::string_view text) {
        Separate();
        m_text.append(text);
    }
    // The value's string, mark included.
    std::string_view Text() const { return m_text; }

private:
    struct Level {
        bool object;
        size_t count;
    };
    // Before a name, or a value that follows no name: a comma after the
    // first; a value after its name takes the colon.
    void Separate() {
        if (m_afterName) {
            m_text.push_back(':');
            m_afterName = false;
        } else if (!m_levels.empty() && m_levels.back().count++ > 0) {
            m_text.push_back(',');
        }
    }

    std::string m_text;
    std::vector<Level> m_levels;
    bool m_afterName = false;
};

}  // namespace wfjson
