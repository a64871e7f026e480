/*
 * Converts text between UTF-16 and UTF-8 and checks UTF-8, putting U+FFFD in place of malformed
 * input instead of failing. FromUtf8 and IsValidUtf8 share DecodeUtf8, so both apply the same
 * rules for what is well formed. ToUtf8 pairs surrogates itself. No state is kept between calls.
 */
#include "platform/CString.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point starting at text[i]; advances i. Returns
// kReplacement (advancing by one byte) for any malformed sequence.
char32_t DecodeUtf8(std::string_view text, size_t& i, bool& ok) {
    // The caller must make sure that i is inside the text.
    const auto b0 = static_cast<unsigned char>(text[i]);
    ok = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a sequence.
        ok = false;
        ++i;
        return kReplacement;
    }
    // Catches a sequence cut off by the end of the text, and keeps the reads of text[i + k] below
    // in range.
    if (i + len > text.size()) {
        ok = false;
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ok = false;
            // Skipping just the lead byte lets the next byte start afresh: E2 41 42 gives U+FFFD,
            // then A and B.
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The test against min rejects overlong forms: C1 81 decodes to 0x41, which is below 0x80 and
    // should have taken one byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false;
        ++i;
        return kReplacement;
    }
    i += len;
    return cp;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    // Keys and identifiers are mostly ASCII: one exact allocation, or none
    // for short texts.
    size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80) ++ascii;
    // Narrowing each unit to a char loses nothing, since all are below 0x80.
    if (ascii == text.size()) return std::string(text.begin(), text.end());
    // At most three bytes per UTF-16 unit (a surrogate pair gives four bytes
    // for two units), so one allocation holds any result.
    std::string out(text.size() * 3, '\0');
    char* o = out.data();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the low half is then
                // skipped.
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                // The unit after a lone high surrogate is not consumed and gets its own turn.
                c = kReplacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = kReplacement;
        }
        if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (c >> 12));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (c >> 18));
            *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input: a byte yields at most one UTF-16 unit, and four bytes yield at most
    // two from a valid sequence.
    out.reserve(text.size());
    size_t i = 0;
    bool ok = true;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        char32_t cp = DecodeUtf8(text, i, ok);
        if (cp >= 0x10000) {
            // The reverse of the pairing in ToUtf8: 0x1F600 leaves 0xF600, split into 0x3D and
            // 0x200, hence D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    bool ok = true;
    while (i < text.size()) {
        DecodeUtf8(text, i, ok);
        // The flag decides, not the returned value, because well-formed text may itself contain
        // U+FFFD.
        if (!ok) return false;
    }
    return true;
}

}  // namespace platform
