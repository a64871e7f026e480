#include "foundation/CStackCapture.h"

#include <asm/prctl.h>
#include <elfutils/libdwfl.h>
#include <link.h>
// Local unwinding only: the walk reads this process's own stacks.
#define UNW_LOCAL_ONLY
#include <libunwind.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "foundation/ElfCoreWriter.h"
#include "platform/CString.h"

namespace {

// Serialises captures in the process. Constant-initialised, so it exists
// from the moment the library is loaded.
std::mutex g_captureLock;

// A corrupt stack could make the walk go round for ever.
constexpr int kMaxFrames = 1024;
// Longest symbol name written; longer (template) names are cut.
constexpr size_t kMaxSymbolName = 2000;

std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Separate debug files are looked up by build ID on the local disk only: a
// raise must never wait on the network.
const Dwfl_Callbacks kSymbolCallbacks = {
    dwfl_linux_proc_find_elf,
    dwfl_build_id_find_debuginfo,
    nullptr,
    nullptr,
};

}  // namespace

CStackCapture::CStackCapture() = default;

CStackCapture::~CStackCapture() {
    m_hThread = 0;
    if (m_bSymInitialized) CleanupSymbolEngine();
}

bool CStackCapture::AttachRaisingThread() {
    m_hThread = gettid();
    return m_hThread != 0;
}

std::string CStackCapture::ModuleNameOf(std::string_view file) {
    const auto slash = file.rfind('/');
    std::string name(slash == std::string_view::npos ? file : file.substr(slash + 1));
    if (name.rfind("lib", 0) == 0) name.erase(0, 3);
    for (size_t at = name.find(".so"); at != std::string::npos; at = name.find(".so", at + 1)) {
        if (at + 3 == name.size() || name[at + 3] == '.') {
            name.erase(at);
            return name;
        }
    }
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

bool CStackCapture::InitSymbolEngine() {
    if (m_hProcess == 0) m_hProcess = getpid();
    m_dwfl = dwfl_begin(&kSymbolCallbacks);
    if (m_dwfl == nullptr) return false;
    // The module list comes from the dynamic loader's own list, which it
    // hands out under its lock: reading /proc/self/maps instead can miss or
    // split lines while other threads map memory, and a frame of a module
    // seen that way finds no symbol. Symbols and lines are loaded when a
    // frame first asks for them.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* dwfl = static_cast<Dwfl*>(data);
            std::string file = info->dlpi_name ? info->dlpi_name : "";
            if (file.empty()) {
                char exe[4096];
                const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
                if (n <= 0) return 0;
                file.assign(exe, static_cast<size_t>(n));
            }
            // The vDSO has no file; frames in it read "<no module>".
            if (access(file.c_str(), R_OK) != 0) return 0;
            dwfl_report_elf(dwfl, file.c_str(), file.c_str(), -1, info->dlpi_addr, false);
            return 0;
        },
        m_dwfl);
    if (dwfl_report_end(m_dwfl, nullptr, nullptr) != 0) {
        dwfl_end(m_dwfl);
        m_dwfl = nullptr;
        return false;
    }
    m_bSymInitialized = 1;
    m_stopSet.insert({"vantorcoreservice", "vantorrespond"});
    return true;
}

void CStackCapture::CleanupSymbolEngine() {
    dwfl_end(m_dwfl);
    m_dwfl = nullptr;
    m_bSymInitialized = 0;
}

std::u16string CStackCapture::CaptureDump() {
    if (m_strDumpPath.empty() || !HasRaisingThread()) return {};
    std::lock_guard<std::mutex> lock(g_captureLock);
    if (!RunWorker(&CStackCapture::WriteDump)) return {};
    return m_strDumpPath;
}

std::u16string CStackCapture::CaptureStack() {
    if (!HasRaisingThread()) return {};
    std::lock_guard<std::mutex> lock(g_captureLock);
    if (!InitSymbolEngine()) return {};
    if (!RunWorker(&CStackCapture::WalkStack)) return {};
    return m_strStackText;
}

// Kept out of line: the context saved here describes this very frame, which
// stays live (and its callers' frames untouched) until the worker has ended.
__attribute__((noinline)) bool CStackCapture::RunWorker(Work work) {
    // The C library's getcontext also points the context at its saved
    // floating-point state, which the core file's NT_FPREGSET copies; the
    // unwinder reads the same ucontext layout.
    if (getcontext(&m_context) != 0) return false;
#if defined(__x86_64__)
    unsigned long fsBase = 0;
    if (syscall(SYS_arch_prctl, ARCH_GET_FS, &fsBase) == 0) m_fsBase = fsBase;
#endif
    std::atomic<bool> ended{false};
    std::thread worker;
    try {
        worker = std::thread([this, work, &ended] {
            try {
                (this->*work)();
            } catch (const std::exception&) {
                // Out of memory mid-capture: nothing half-made is handed on.
                m_strStackText.clear();
                m_strDumpPath.clear();
            }
            ended.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        return false;
    }
    // The raising thread does nothing but wait for the worker's end.
    while (!ended.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    return true;
}

void CStackCapture::WriteDump() {
    const wf::CoreThread thread{&m_context, m_hThread, m_fsBase};
    if (!wf::WriteElfCore(platform::ToUtf8(m_strDumpPath), thread)) m_strDumpPath.clear();
}

void CStackCapture::WalkStack() {
    std::string text;
    unw_cursor_t cursor;
    if (unw_init_local(&cursor, &m_context) == 0) {
        bool first = true;
        for (int n = 0; n < kMaxFrames; ++n) {
            unw_word_t pc = 0;
            unw_word_t sp = 0;
            unw_get_reg(&cursor, UNW_REG_IP, &pc);
            unw_get_reg(&cursor, UNW_REG_SP, &sp);
            if (sp != 0 && pc != 0) {
                // A caller's program counter is a return address, which may
                // already lie in the next function (after a call that does not
                // return); the call instruction before it names the frame.
                const bool exact = n == 0 || unw_is_signal_frame(&cursor) > 0;
                if (!first) text += "\n";
                first = false;
                std::string module;
                std::string function;
                AppendFrameText(exact ? pc : pc - 1, text, module, function);
                if (m_stopSet.count({ToLower(module), ToLower(function)}) != 0) break;
            }
            if (unw_step(&cursor) <= 0) break;
        }
    }
    m_strStackText = platform::FromUtf8(text);
}

void CStackCapture::AppendFrameText(unsigned long address, std::string& text, std::string& module,
                                    std::string& function) {
    dwfl_errno();  // clears an error left by an earlier frame
    Dwfl_Module* mod = dwfl_addrmodule(m_dwfl, address);
    const char* file = mod != nullptr ? dwfl_module_info(mod, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr)
                                      : nullptr;
    if (file != nullptr) {
        module = ModuleNameOf(file);
        text += module + "!";
    } else {
        text += "<no module>!";
    }
    const char* symbol = mod != nullptr ? dwfl_module_addrname(mod, address) : nullptr;
    if (symbol != nullptr) {
        function.assign(symbol, strnlen(symbol, kMaxSymbolName));
        text += function;
    } else {
        text += "<no symbol>error:" + std::to_string(dwfl_errno());
    }
    Dwfl_Line* line = mod != nullptr ? dwfl_module_getsrc(mod, address) : nullptr;
    int lineNumber = 0;
    const char* source = line != nullptr
                             ? dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)
                             : nullptr;
    if (source != nullptr) text += " at " + std::string(source) + ":" + std::to_string(lineNumber);
}
