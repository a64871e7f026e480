// Picture decoding from fuzzed bytes: the same file read as a bitmap file
// at a requested size (with and without a key colour) and as a PNG file.
// The first two bytes choose the requested width and height (0 keeps the
// file's own size on that axis); the rest is the file.
//
// A result is null, or a buffer of exactly width x height pixels within the
// decoder's limits: a bitmap at the requested size, fully opaque; a PNG at
// its own size. Decoding the same bytes twice gives the same pixels, and a
// key colour matters only when the picture is stretched.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "platform/CImageFile.h"

namespace {

void CheckBuffer(const std::shared_ptr<const CBitmapData>& data) {
    if (!data) return;
    WF_FUZZ_REQUIRE(data->width > 0 && data->height > 0);
    WF_FUZZ_REQUIRE(data->width <= CImageFile::kMaxSide && data->height <= CImageFile::kMaxSide);
    WF_FUZZ_REQUIRE(static_cast<long long>(data->width) * data->height <= CImageFile::kMaxPixels);
    WF_FUZZ_REQUIRE(data->pixels.size() == static_cast<size_t>(data->width) * data->height);
}

bool AllOpaque(const CBitmapData& data) {
    for (std::uint32_t p : data.pixels)
        if ((p >> 24) != 0xFF) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Requested sizes up to 63, so that stretching stays cheap.
    const int width = data[0] & 0x3F, height = data[1] & 0x3F;
    const std::string file = wffuzz::PrivateFolder() + "/picture";
    wffuzz::WriteBytes(file, std::string(reinterpret_cast<const char*>(data + 2), size - 2));

    auto plain = CImageFile::LoadBmp(file, width, height);
    CheckBuffer(plain);
    const COLORREF white = 0xFFFFFF;
    auto keyed = CImageFile::LoadBmp(file, width, height, &white);
    CheckBuffer(keyed);
    // The key colour changes how pixels are blended, never whether or at
    // what size the file decodes.
    WF_FUZZ_REQUIRE(!plain == !keyed);
    if (plain) {
        if (width > 0) WF_FUZZ_REQUIRE(plain->width == width);
        if (height > 0) WF_FUZZ_REQUIRE(plain->height == height);
        WF_FUZZ_REQUIRE(keyed->width == plain->width && keyed->height == plain->height);
        WF_FUZZ_REQUIRE(AllOpaque(*plain) && AllOpaque(*keyed));
        if (width == 0 && height == 0) WF_FUZZ_REQUIRE(keyed->pixels == plain->pixels);
        auto again = CImageFile::LoadBmp(file, width, height);
        WF_FUZZ_REQUIRE(again && again->pixels == plain->pixels);
    }

    auto png = CImageFile::LoadPng(file);
    CheckBuffer(png);
    if (png) {
        // A PNG file is never also read as a bitmap file, and the other
        // way round: the two kinds are told apart by their signatures.
        WF_FUZZ_REQUIRE(!plain);
        auto again = CImageFile::LoadPng(file);
        WF_FUZZ_REQUIRE(again && again->pixels == png->pixels && again->width == png->width);
    }
    return 0;
}
