#pragma once
// The surface a window system paints on when it was built without a factory
// of its own. The toolkit binding sets it when its library is loaded, so a
// program linked with the binding gets pixels without setting anything, and
// the window layer itself never names a toolkit.
#include <functional>
#include <memory>

#include "platform/CDC.h"

using SurfaceFactory = std::function<std::unique_ptr<CDC>(CSize)>;

// Replaces the default factory; safe from any thread.
void SetDefaultSurfaceFactory(SurfaceFactory factory);
// A surface of that size from the default factory, null when none is set or
// it gave none.
std::unique_ptr<CDC> MakeDefaultSurface(CSize size);
