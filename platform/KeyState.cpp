#include "platform/KeyState.h"

#include <array>
#include <atomic>

namespace {

// Input arrives on the user-interface thread; atomics keep a query from
// another thread defined.
std::array<std::atomic<bool>, 256> g_down{};

}  // namespace

namespace platform {

void RecordKey(UINT vk, bool down) {
    if (vk < g_down.size()) g_down[vk].store(down, std::memory_order_relaxed);
}

void ReleaseAllKeys() {
    for (auto& key : g_down) key.store(false, std::memory_order_relaxed);
}

}  // namespace platform

short GetKeyState(int vk) {
    if (vk < 0 || vk >= static_cast<int>(g_down.size())) return 0;
    return g_down[static_cast<std::size_t>(vk)].load(std::memory_order_relaxed)
               ? static_cast<short>(0x8000)
               : 0;
}
