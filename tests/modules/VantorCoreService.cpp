// A stand-in for the host's core service module: its exported entry point
// calls back into the caller, so a raise inside the callback has this
// module's frame just above it. Stack walks end at that frame.
extern "C" __attribute__((visibility("default"), noinline)) int VantorRespond(
    void (*callback)(void*), void* context) {
    callback(context);
    // Work after the call keeps it a real call, never a jump, so the frame
    // stays on the stack.
    return context != nullptr ? 1 : 0;
}
