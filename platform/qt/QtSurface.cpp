/*
 * Builds raster contexts for windows, giving null for an empty size or an invalid context, and
 * registers the one-pixel-per-unit maker as the default while the library's statics are
 * initialised.
 */
#include "platform/qt/QtSurface.h"

#include "platform/DefaultSurface.h"
#include "platform/qt/CQtDC.h"

std::unique_ptr<CDC> MakeQtSurface(CSize size) { return MakeQtSurfaceAt(size, 1.0); }

std::unique_ptr<CDC> MakeQtSurfaceAt(CSize size, double ratio) {
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    auto dc = std::make_unique<CQtDC>(size, ratio);
    if (!dc->IsValid()) return nullptr;
    return dc;
}

namespace {

// The bool exists only so that its initialiser runs.
const bool g_registered = [] {
    SetDefaultSurfaceFactory(&MakeQtSurface);
    return true;
}();

}  // namespace
