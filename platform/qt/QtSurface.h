#pragma once
// The Qt raster context as the backing surface of windows. Loading this
// library makes it the default surface of window systems built without one, so a
// program linked with the Qt binding gets pixels without setting anything.
#include <memory>

#include "platform/CDC.h"

// A white QImage context of that size, null when it is empty or too large.
std::unique_ptr<CDC> MakeQtSurface(CSize size);
// The same with ratio pixels per unit in its image (CQtDC), for a screen of
// that device-pixel ratio.
std::unique_ptr<CDC> MakeQtSurfaceAt(CSize size, double ratio);
