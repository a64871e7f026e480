#include "foundation/Utf8FileStream.h"

#include <cstdint>
#include <cstring>

namespace wfjson {

// Whether text is well-formed UTF-8: no overlong forms, no surrogates,
// nothing past U+10FFFF. Runs of ASCII are skipped eight bytes at a time.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        while (p < end && *p < 0x80) ++p;
        if (p == end) break;
        const unsigned lead = *p;
        size_t length;
        unsigned low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (static_cast<size_t>(end - p) < length || p[1] < low || p[1] > high) return false;
        for (size_t i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
        }
        p += length;
    }
    return true;
}

Utf8FileStream::Utf8FileStream(std::FILE* file, size_t block)
    : m_file(file), m_block(block < 4 ? 4 : block), m_buffer(m_block + 1) {
    m_cur = m_end = m_buffer.data();
    *m_end = '\0';
    Refill();
    if (m_end - m_cur >= 3 && std::memcmp(m_cur, "\xEF\xBB\xBF", 3) == 0) {
        m_cur += 3;
        if (m_cur == m_end) Refill();
    }
}

void Utf8FileStream::Refill() {
    char* begin = m_buffer.data();
    m_consumed += static_cast<size_t>(m_end - begin);
    m_cur = m_end = begin;
    // Until the block holds a whole character or the file ends: a block of
    // nothing but a cut character would look like the end of the text.
    while (m_end == begin && !m_atEnd) {
        std::memcpy(begin, m_carry, m_carried);
        size_t n = m_carried;
        const size_t got = std::fread(begin + n, 1, m_block - n, m_file);
        n += got;
        if (got == 0) {
            m_atEnd = true;
            m_readError = std::ferror(m_file) != 0;
            m_invalid = m_carried != 0;  // the text ends inside a character
            n = 0;
        }
        // A sequence that the block's end cuts waits for the next block.
        size_t cut = n;
        for (size_t back = 1; back <= 3 && back <= n; ++back) {
            const auto c = static_cast<unsigned char>(begin[n - back]);
            if ((c & 0xC0) == 0x80) continue;
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (length > back) cut = n - back;
            break;
        }
        m_carried = n - cut;
        std::memcpy(m_carry, begin + cut, m_carried);
        if (!IsUtf8(std::string_view(begin, cut))) {
            m_invalid = m_atEnd = true;
            cut = 0;
        }
        if (!m_escapes && cut > 0) NoteEscapes(begin, cut);
        m_end = begin + cut;
    }
    *m_end = '\0';
}

void Utf8FileStream::NoteEscapes(const char* block, size_t n) {
    // Backslashes are rare in route files, so a scan for them runs at the
    // speed of memchr; an escaped backslash before a "u" counts as an escape
    // too, which only costs the checks.
    m_escapes = m_lastByte == '\\' && block[0] == 'u';
    const char* end = block + n;
    for (const char* p = block; !m_escapes && p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\\', static_cast<size_t>(end - p)));
        if (!p) break;
        m_escapes = p + 1 < end && p[1] == 'u';
    }
    m_lastByte = block[n - 1];
}

}  // namespace wfjson
