#pragma once
// Conversions into signed 32-bit canvas units that stay defined for any
// input: sums and products of coordinates are formed in 64 bits and clamped,
// and floating-point results are truncated toward zero with values outside
// the range clamped and a non-number taken as 0 (a plain conversion of such
// values would be undefined behaviour).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

constexpr std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

inline std::int32_t Trunc32(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace platform
