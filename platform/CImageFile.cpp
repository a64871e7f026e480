#include "platform/CImageFile.h"

#include <cstring>
#include <fstream>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace {

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::uintmax_t>(size) > CImageFile::kMaxFileSize) return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

bool WithinLimits(long long w, long long h) {
    return w > 0 && h > 0 && w <= CImageFile::kMaxSide && h <= CImageFile::kMaxSide &&
           w * h <= CImageFile::kMaxPixels;
}

std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The decoder fills missing bytes of a cut-off bitmap with zeros, so a
// truncated file is caught here: uncompressed pixel rows must all be there.
bool BmpIsComplete(const std::vector<unsigned char>& b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint64_t offBits = U32(&b[10]);
    const std::uint32_t headerSize = U32(&b[14]);
    std::int64_t width = 0, height = 0;
    std::uint32_t bpp = 0, compression = 0;
    if (headerSize == 12) {
        width = U16(&b[18]);
        height = U16(&b[20]);
        bpp = U16(&b[24]);
    } else {
        if (b.size() < 34) return false;
        width = static_cast<std::int32_t>(U32(&b[18]));
        height = static_cast<std::int32_t>(U32(&b[22]));
        bpp = U16(&b[28]);
        compression = U32(&b[30]);
    }
    if (!WithinLimits(width < 0 ? -width : width, height < 0 ? -height : height)) return false;
    // Only uncompressed pixels and bit fields are read. The decoder refuses
    // run-length and embedded kinds, but takes a code it does not know (one
    // above 0x7FFFFFFF) as uncompressed and pads the missing rows, so a tiny
    // file could make it fill a picture of millions of pixels.
    if (compression != 0 && compression != 3) return false;
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(width < 0 ? -width : width) * bpp + 31) / 32 * 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    return offBits + rowBytes * rows <= b.size();
}

std::uint32_t U32BE(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Every chunk up to the end chunk lies wholly inside the file. The decoder
// grows its data buffer to a chunk's declared length before it reads the
// chunk, so a few hundred bytes declaring a 1 GiB chunk would make it
// allocate that much only to find the data missing.
bool PngChunksFit(const std::vector<unsigned char>& b) {
    std::size_t at = 8;  // after the signature
    while (at + 12 <= b.size()) {
        const std::uint64_t length = U32BE(&b[at]);
        if (length > 0x7FFFFFFFu || at + 12 + length > b.size()) return false;
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

// Decodes to RGBA bytes after checking the declared size.
std::vector<unsigned char> Decode(const std::vector<unsigned char>& bytes, int& w, int& h) {
    int comp = 0;
    const int len = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp) || !WithinLimits(w, h)) return {};
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
    if (!rgba) return {};
    std::vector<unsigned char> out(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(rgba);
    return out;
}

std::shared_ptr<CBitmapData> ToBitmap(const unsigned char* rgba, int w, int h, bool opaque) {
    auto data = std::make_shared<CBitmapData>();
    data->width = w;
    data->height = h;
    data->pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < data->pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        const std::uint32_t a = opaque ? 0xFFu : p[3];
        data->pixels[i] = (a << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
                          (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
    return data;
}

}  // namespace

std::shared_ptr<const CBitmapData> CImageFile::LoadBmp(const std::string& path, int width,
                                                       int height, const COLORREF* keep) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes) || !BmpIsComplete(bytes)) return nullptr;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba = Decode(bytes, w, h);
    if (rgba.empty()) return nullptr;
    const int tw = width > 0 ? width : w;
    const int th = height > 0 ? height : h;
    if (!WithinLimits(tw, th)) return nullptr;
    if (tw == w && th == h) return ToBitmap(rgba.data(), w, h, true);

    // A bitmap is opaque. To keep a key colour clean, its pixels take part
    // in the resampling with alpha 0 (alpha-weighted filtering ignores
    // their colour) and every result that is mostly key becomes the key.
    const unsigned char kr = keep ? GetRValue(*keep) : 0, kg = keep ? GetGValue(*keep) : 0,
                        kb = keep ? GetBValue(*keep) : 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const bool isKey = keep && rgba[i] == kr && rgba[i + 1] == kg && rgba[i + 2] == kb;
        rgba[i + 3] = isKey ? 0 : 255;
    }
    std::vector<unsigned char> out(static_cast<std::size_t>(tw) * th * 4);
    if (!stbir_resize_uint8_generic(rgba.data(), w, h, w * 4, out.data(), tw, th, tw * 4, 4, 3, 0,
                                    STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR,
                                    nullptr))
        return nullptr;
    if (keep) {
        for (std::size_t i = 0; i < out.size(); i += 4) {
            if (out[i + 3] < 128) {
                out[i] = kr;
                out[i + 1] = kg;
                out[i + 2] = kb;
            } else if (out[i] == kr && out[i + 1] == kg && out[i + 2] == kb) {
                out[i + 2] = static_cast<unsigned char>(kb ^ 1);  // not mistaken for the key
            }
        }
    }
    return ToBitmap(out.data(), tw, th, true);
}

std::shared_ptr<const CBitmapData> CImageFile::LoadPng(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes)) return nullptr;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0 || !PngChunksFit(bytes))
        return nullptr;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba = Decode(bytes, w, h);
    if (rgba.empty()) return nullptr;
    return ToBitmap(rgba.data(), w, h, false);
}
