#pragma once
// UTF-8 checking of JSON text, whole or as it is read from a file.
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace wfjson {

// Whether text is well-formed UTF-8: no overlong forms, no surrogates,
// nothing past U+10FFFF. Runs of ASCII are skipped eight bytes at a time.
bool IsUtf8(std::string_view text);

// The bytes of a file as the reader takes them, read a block at a time so
// that a route's text is never held whole. Each block is checked to be
// UTF-8 before the reader sees it; a sequence cut by the end of a block is
// carried over to the next. The stream ends early (as at the end of the
// text) when a block is not UTF-8 or cannot be read. A whole byte-order
// mark at the start is skipped; offsets count from the file's first byte,
// the mark included, as they do for the same bytes given as a string.
class Utf8FileStream {
public:
    using Ch = char;
    static constexpr size_t kBlock = 64 * 1024;

    // block: bytes read at a time, at least 4 (smaller blocks let tests cut
    // the text everywhere).
    explicit Utf8FileStream(std::FILE* file, size_t block = kBlock);

    // The reader calls these for every byte: they are inlined whatever the
    // compiler's budget says of the reader's large functions.
    [[gnu::always_inline]] Ch Peek() const { return *m_cur; }
    [[gnu::always_inline]] Ch Take() {
        if (m_cur == m_end) return '\0';
        const Ch c = *m_cur++;
        if (m_cur == m_end && !m_atEnd) Refill();
        return c;
    }
    size_t Tell() const { return m_consumed + static_cast<size_t>(m_cur - m_buffer.data()); }

    // Not used by a reader that copies what it reads.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

    // The whole file was handed over, and all of it was UTF-8. A reader
    // that stopped at a NUL byte has not taken the whole file.
    bool Complete() const { return m_atEnd && m_cur == m_end && !m_invalid && !m_readError; }
    bool ReadError() const { return m_readError; }
    // Whether the bytes read so far hold a "\u" escape (or look as if they
    // might): until then no string read holds one. The reader takes a
    // string's bytes before it hands the string on, so the flag covers them.
    const bool& EscapesSeen() const { return m_escapes; }

private:
    void Refill();
    // Sets m_escapes when the n bytes of the new block (with the last byte
    // of the one before) hold a "\u".
    void NoteEscapes(const char* block, size_t n);

    std::FILE* m_file;
    size_t m_block;
    std::vector<char> m_buffer;  // a block and the end mark
    char* m_cur;
    char* m_end;
    char m_carry[4] = {};
    size_t m_carried = 0;
    size_t m_consumed = 0;  // bytes of the file before the block
    bool m_atEnd = false;
    bool m_invalid = false;
    bool m_readError = false;
    bool m_escapes = false;
    char m_lastByte = 0;  // of the previous block, for an escape cut in two
};

// The reader skips white space before and after every value and name. It
// finds this version for the file stream by the stream's namespace and takes
// it over its own, which the compiler leaves out of line: compact text has
// no white space, so the usual call looks at one byte.
[[gnu::always_inline]] inline void SkipWhitespace(Utf8FileStream& input) {
    for (char c = input.Peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = input.Peek())
        input.Take();
}

}  // namespace wfjson
