#pragma once
// The state of one diagnostic capture of a raising thread, and the two ways
// of capturing: a symbolised stack trace (stack mode) or an ELF core file of
// the process (dump mode).
//
// How a capture runs: the raising thread saves its own register context and
// then only waits, polling for the end of a short-lived worker thread. While
// it waits its frames above the saved stack pointer stay untouched, so the
// worker can walk them (libunwind on the saved context) or write them into a
// core file whose NT_PRSTATUS carries the saved registers. One process-wide
// lock lets only one capture run at a time.
//
// Module names in frame texts: the file name of the ELF object holding the
// address, with a leading "lib" removed and everything from the ".so" suffix
// on removed ("libvantorcoreservice.so.1" -> "vantorcoreservice"); a file
// without such a suffix loses its last extension only ("wfdesigner" stays,
// "tool.bin" -> "tool"). Function names are the raw (mangled) symbol names.
#include <sys/types.h>
#include <ucontext.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

struct Dwfl;

class CStackCapture {
public:
    CStackCapture();
    ~CStackCapture();
    CStackCapture(const CStackCapture&) = delete;
    CStackCapture& operator=(const CStackCapture&) = delete;

    // Binds the capture to the calling thread, the one that raises. Returns
    // false when the thread cannot be identified.
    bool AttachRaisingThread();
    bool HasRaisingThread() const { return m_hThread != 0; }

    void SetDumpPath(std::u16string path) { m_strDumpPath = std::move(path); }
    const std::u16string& GetDumpPath() const { return m_strDumpPath; }
    const std::u16string& GetStackText() const { return m_strStackText; }

    // Dump mode: writes the core file at the dump path. Returns the
    // diagnostic: the dump path, or empty when nothing was written.
    std::u16string CaptureDump();

    // Stack mode: walks the raising thread's stack. Returns the diagnostic:
    // the frame texts, or empty when the symbol engine or the worker could
    // not be started.
    std::u16string CaptureStack();

    // The module name of an ELF file name or path (rule above).
    static std::string ModuleNameOf(std::string_view file);

private:
    using Work = void (CStackCapture::*)();

    bool InitSymbolEngine();
    void CleanupSymbolEngine();
    bool RunWorker(Work work);
    void WalkStack();
    void WriteDump();
    // Appends the text of the frame at `address` and reports the names it
    // compares with the stop set (empty when not found).
    void AppendFrameText(unsigned long address, std::string& text, std::string& module,
                         std::string& function);

    std::u16string m_strDumpPath;
    std::u16string m_strStackText;
    pid_t m_hProcess = 0;  // taken lazily
    pid_t m_hThread = 0;   // kernel thread id of the raising thread, 0 = none
    int m_bSymInitialized = 0;
    // Lower-case (module name, function name) pairs at which a walk ends.
    std::set<std::pair<std::string, std::string>> m_stopSet;

    Dwfl* m_dwfl = nullptr;
    // Registers of the raising thread, saved by itself when it begins to wait.
    ucontext_t m_context{};
    unsigned long long m_fsBase = 0;
};
