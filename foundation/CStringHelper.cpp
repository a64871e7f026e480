/*
 * Makes random identifiers from sixteen bytes, and reads the number at the head of a text by
 * building it digit by digit, clamped as it grows; the two jobs share no state.
 */
#include "foundation/CStringHelper.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <random>

std::u16string CStringHelper::CreateUUIDString() {
    std::uint8_t bytes[16];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // resumes after those already held.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        got += static_cast<size_t>(n);
    }
    if (got < sizeof bytes) {
        // getrandom is missing only on very old kernels; random_device reads
        // the same kernel source there.
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rd());
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char16_t* hex = u"0123456789abcdef";
    std::u16string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back(u'-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0x0F]);
    }
    return out;
}

LONG CStringHelper::LeadingInteger(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    // One past the largest LONG, 2147483648, is also the magnitude of the smallest. Clamping to it
    // after each digit keeps the next multiplication by ten inside long long, so 99999999999 ends
    // as 2147483647 and -99999999999 as -2147483648.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<LONG>::max()) + 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<LONG>(-value);
    return static_cast<LONG>(value >= kLimit ? kLimit - 1 : value);
}
