#pragma once
// Writes an ELF core file of the running process that a debugger opens
// together with the executable ("gdb EXE CORE") and shows one thread in: the
// thread whose registers are given.
//
// Contents: a PT_NOTE segment (NT_PRSTATUS and NT_FPREGSET of that thread,
// NT_PRPSINFO, NT_AUXV, NT_FILE so the debugger maps the files) and one
// PT_LOAD segment per readable mapping of /proc/self/maps. Like the kernel's
// default dump filter, anonymous, writable and copy-on-write-modified
// mappings are stored whole, read-only file mappings only with their ELF
// header page (the debugger reads the rest from the files), and mappings
// marked "do not dump" not at all. Pages of zeros are left as holes, so the
// file is sparse.
#include <sys/types.h>
#include <ucontext.h>

#include <string>

namespace wf {

struct CoreThread {
    const ucontext_t* context = nullptr;  // the thread's saved registers
    pid_t tid = 0;                        // its kernel thread id
    unsigned long long fsBase = 0;        // its thread pointer
};

// Writes the core to `path` with the project's file writer (AtomicFile.h),
// with owner-only permissions since it holds the process's memory. Returns
// false, leaving no file behind, on any failure.
bool WriteElfCore(const std::string& path, const CoreThread& thread);

}  // namespace wf
