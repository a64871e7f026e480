#include "platform/DefaultSurface.h"

#include <mutex>

namespace {

std::mutex g_factoryMutex;
SurfaceFactory& DefaultFactory() {
    static SurfaceFactory factory;
    return factory;
}

}  // namespace

void SetDefaultSurfaceFactory(SurfaceFactory factory) {
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    DefaultFactory() = std::move(factory);
}

std::unique_ptr<CDC> MakeDefaultSurface(CSize size) {
    SurfaceFactory factory;
    {
        // The factory is copied out so that a surface is made without the
        // lock held.
        std::lock_guard<std::mutex> lock(g_factoryMutex);
        factory = DefaultFactory();
    }
    return factory ? factory(size) : nullptr;
}
