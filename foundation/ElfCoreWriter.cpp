/*
 * Builds an ELF core image of the calling process from what /proc/self reports and writes it
 * through a descriptor. The mappings are read first, each readable one gets a size to store, and
 * the notes about one thread and the process are gathered in memory, because their total size
 * fixes where segment data begins. Headers, notes and page-aligned segment data then go out as
 * positioned writes, so pages that are skipped become holes. Segments point into the mapping list,
 * which must outlive them unchanged. On processors other than x86-64 the writer reports failure.
 */
#include "foundation/ElfCoreWriter.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/procfs.h>
#include <sys/stat.h>
#include <sys/user.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/AtomicFile.h"

namespace wf {
namespace {

// One smaps entry. The end address is exclusive, the offset is in bytes, and vmFlags keeps a space
// on both sides of each flag for HasVmFlag.
struct Mapping {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string perms;
    std::uint64_t offset = 0;
    std::string path;
    std::uint64_t anonymousKb = 0;
    std::string vmFlags;
};

// Tells "Anonymous:   12 kB" from a header such as "7f00-7f10 r-xp ..." by the colon ending the
// first word. Without a space, find gives npos and the whole line is taken as that word.
bool IsFieldLine(const std::string& line) {
    const auto space = line.find(' ');
    const std::string first = line.substr(0, space);
    return !first.empty() && first.back() == ':';
}

// The mappings of the process with the smaps fields the dump filter needs.
std::vector<Mapping> ReadMappings() {
    std::vector<Mapping> maps;
    std::ifstream in("/proc/self/smaps");
    std::string line;
    while (std::getline(in, line)) {
        if (IsFieldLine(line)) {
            // Field lines follow the header they describe, so they go to the last mapping; before
            // the first header there is none to fill.
            if (maps.empty()) continue;
            unsigned long long kb = 0;
            if (std::sscanf(line.c_str(), "Anonymous: %llu kB", &kb) == 1) {
                maps.back().anonymousKb = kb;
            } else if (line.rfind("VmFlags:", 0) == 0) {
                // Cutting 8 characters leaves the space after the colon: "VmFlags: rd wr" becomes
                // " rd wr ", so the first and last flags are enclosed too.
                maps.back().vmFlags = line.substr(8) + " ";
            }
            continue;
        }
        Mapping m;
        unsigned long long start = 0, end = 0, offset = 0;
        char perms[8] = {};
        int pathAt = 0;
        // Suppressed fields and %n do not count, so 4 means start, end, permissions and offset
        // were all read. %n gives the column where the path starts, which lets a path containing
        // spaces be taken whole.
        if (std::sscanf(line.c_str(), "%llx-%llx %7s %llx %*s %*u %n", &start, &end, perms, &offset,
                        &pathAt) < 4) {
            continue;
        }
        m.start = start;
        m.end = end;
        m.perms = perms;
        m.offset = offset;
        if (pathAt > 0 && static_cast<size_t>(pathAt) <= line.size()) m.path = line.substr(pathAt);
        maps.push_back(std::move(m));
    }
    return maps;
}

// Searching with the surrounding spaces matches whole flags only; a mapping without a VmFlags line
// has none.
bool HasVmFlag(const Mapping& m, const char* flag) {
    return m.vmFlags.find(std::string(" ") + flag + " ") != std::string::npos;
}

// Reads to the end of the stream instead of asking for a size, since /proc files report none. NUL
// bytes are kept, and a file that cannot be opened gives an empty string.
std::string ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// pwrite may store less than asked, so the rest is retried from where it stopped. The explicit
// offset leaves the descriptor's own position out of play.
bool WriteAll(int fd, const void* data, size_t size, off_t at) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = pwrite(fd, p, size, at);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

class NoteBuilder {
public:
    // The header records unpadded sizes: "CORE" counts 5 with its NUL, although Append makes it
    // occupy 8 bytes.
    void Add(std::uint32_t type, const void* desc, size_t size) {
        static const char kName[] = "CORE";
        Elf64_Nhdr header{};
        header.n_namesz = sizeof(kName);
        header.n_descsz = static_cast<Elf64_Word>(size);
        header.n_type = type;
        Append(&header, sizeof(header));
        Append(kName, sizeof(kName));
        Append(desc, size);
    }
    const std::vector<char>& Bytes() const { return m_bytes; }

private:
    // Name and descriptor are each padded to 4 bytes.
    void Append(const void* data, size_t size) {
        const char* p = static_cast<const char*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        // Rounds the whole buffer, which works because it was aligned before this piece: 12 header
        // bytes plus 5 of name give 17, rounded to 20.
        m_bytes.resize((m_bytes.size() + 3) & ~size_t{3}, '\0');
    }
    std::vector<char> m_bytes;
};

#if defined(__x86_64__)
// Needs a non-null context, which WriteElfCore checks. The thread pointer is not among the saved
// general registers, so the caller supplies it.
elf_prstatus MakeStatus(const CoreThread& thread) {
    const greg_t* g = thread.context->uc_mcontext.gregs;
    user_regs_struct r{};
    r.r15 = g[REG_R15];
    r.r14 = g[REG_R14];
    r.r13 = g[REG_R13];
    r.r12 = g[REG_R12];
    r.rbp = g[REG_RBP];
    r.rbx = g[REG_RBX];
    r.r11 = g[REG_R11];
    r.r10 = g[REG_R10];
    r.r9 = g[REG_R9];
    r.r8 = g[REG_R8];
    r.rax = g[REG_RAX];
    r.rcx = g[REG_RCX];
    r.rdx = g[REG_RDX];
    r.rsi = g[REG_RSI];
    r.rdi = g[REG_RDI];
    r.orig_rax = ~0ULL;  // not inside a system call
    r.rip = g[REG_RIP];
    r.cs = 0x33;  // user code and stack selectors of x86-64 Linux
    r.eflags = g[REG_EFL] != 0 ? g[REG_EFL] : 0x202;
    r.rsp = g[REG_RSP];
    r.ss = 0x2b;
    r.fs_base = thread.fsBase;

    elf_prstatus status{};
    // pr_reg is declared as a plain register array, so the structure is copied bytewise; equal
    // sizes keep the copy in bounds.
    static_assert(sizeof(status.pr_reg) == sizeof(r));
    std::memcpy(&status.pr_reg, &r, sizeof(r));
    status.pr_pid = thread.tid;
    status.pr_ppid = getppid();
    status.pr_pgrp = getpgrp();
    status.pr_sid = getsid(0);
    // Must agree with WriteCoreTo, which adds the NT_FPREGSET note under the same condition.
    status.pr_fpvalid = thread.context->uc_mcontext.fpregs != nullptr ? 1 : 0;
    return status;
}
#endif

elf_prpsinfo MakeProcessInfo() {
    elf_prpsinfo info{};
    info.pr_sname = 'R';
    info.pr_uid = getuid();
    info.pr_gid = getgid();
    info.pr_pid = getpid();
    info.pr_ppid = getppid();
    info.pr_pgrp = getpgrp();
    info.pr_sid = getsid(0);
    std::string comm = ReadWholeFile("/proc/self/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    // Copying one byte less than the zeroed field holds keeps the final NUL; longer names are cut.
    std::strncpy(info.pr_fname, comm.c_str(), sizeof(info.pr_fname) - 1);
    std::string args = ReadWholeFile("/proc/self/cmdline");
    // Arguments are separated by NULs, at the first of which strncpy would stop: "a\0b\0" becomes
    // "a b" once the trailing space is trimmed.
    std::replace(args.begin(), args.end(), '\0', ' ');
    while (!args.empty() && args.back() == ' ') args.pop_back();
    std::strncpy(info.pr_psargs, args.c_str(), sizeof(info.pr_psargs) - 1);
    return info;
}

// NT_FILE: count, page size, (start, end, offset in pages) per file mapping,
// then the file names, each ending in NUL.
std::vector<char> MakeFileNote(const std::vector<Mapping>& maps, std::uint64_t page) {
    std::vector<std::uint64_t> words{0, page};
    std::string names;
    for (const Mapping& m : maps) {
        // Only absolute paths name files; "[heap]", "[stack]" and unnamed mappings are left out.
        // Names are added in the same order as the triples, since position alone links them.
        if (m.path.empty() || m.path[0] != '/') continue;
        words.insert(words.end(), {m.start, m.end, m.offset / page});
        names += m.path;
        names += '\0';
        ++words[0];
    }
    std::vector<char> bytes(words.size() * sizeof(std::uint64_t));
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes.insert(bytes.end(), names.begin(), names.end());
    return bytes;
}

// The map pointer is borrowed from the mapping list. fileOffset stays 0 until WriteCoreTo lays out
// the program headers, which must precede CopySegment.
struct Segment {
    const Mapping* map = nullptr;
    std::uint64_t fileSize = 0;  // bytes of the mapping stored in the file
    std::uint64_t fileOffset = 0;
};

bool IsZero(const char* p, size_t size) {
    return std::all_of(p, p + size, [](char c) { return c == 0; });
}

// Copies `seg` from memory into the file. Pages that cannot be read stay
// holes (zeros); pages of zeros are not written either.
bool CopySegment(int memFd, int outFd, const Segment& seg, std::uint64_t page) {
    constexpr std::uint64_t kChunk = 1 << 20;
    std::vector<char> buffer(kChunk);
    for (std::uint64_t done = 0; done < seg.fileSize; done += kChunk) {
        const std::uint64_t size = std::min(kChunk, seg.fileSize - done);
        const std::uint64_t address = seg.map->start + done;
        // One read normally covers the chunk. If it falls short, each page is read again by
        // itself, so an unreadable page does not cost its neighbours.
        bool whole = pread(memFd, buffer.data(), size, static_cast<off_t>(address)) ==
                     static_cast<ssize_t>(size);
        for (std::uint64_t at = 0; at < size; at += page) {
            char* p = buffer.data() + at;
            if (!whole && pread(memFd, p, page, static_cast<off_t>(address + at)) !=
                              static_cast<ssize_t>(page)) {
                continue;
            }
            if (IsZero(p, page)) continue;
            if (!WriteAll(outFd, p, page, static_cast<off_t>(seg.fileOffset + done + at))) {
                return false;
            }
        }
    }
    return true;
}

// Multiples stay as they are, 0 included; with pages of 4096, 5000 becomes 8192.
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t to) { return (value + to - 1) / to * to; }

// How much of a mapping the core stores, after the kernel's default filter.
std::uint64_t StoredSize(const Mapping& m, int memFd, std::uint64_t page) {
    const std::uint64_t size = m.end - m.start;
    // Tested before anything else, so these flags exclude even a writable or anonymous mapping.
    if (HasVmFlag(m, "dd") || HasVmFlag(m, "io")) return 0;
    const bool anonymous = m.path.empty() || m.path[0] == '[';
    // A read-only file mapping with anonymous pages holds private changes that its file lacks, so
    // it is stored whole. The index into perms relies on the caller's length check.
    if (anonymous || m.perms[1] == 'w' || m.anonymousKb > 0) return size;
    unsigned char magic[SELFMAG] = {};
    if (pread(memFd, magic, SELFMAG, static_cast<off_t>(m.start)) == SELFMAG &&
        std::memcmp(magic, ELFMAG, SELFMAG) == 0) {
        // Reached only for unmodified, read-only file mappings that begin with an ELF header;
        // other such mappings store nothing but still get a program header.
        return std::min(size, page);
    }
    return 0;
}

bool WriteCoreTo(int outFd, const CoreThread& thread) {
#if defined(__x86_64__)
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::vector<Mapping> maps = ReadMappings();
    if (maps.empty()) return false;
    const int memFd = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memFd < 0) return false;

    std::vector<Segment> segments;
    for (const Mapping& m : maps) {
        // Also guarantees that the later reads of perms[1] and perms[2] are in range.
        if (m.perms.size() < 4 || m.perms[0] != 'r') continue;
        // The kernel's data page of the vDSO cannot be read through /proc.
        if (m.path == "[vvar]" || m.path == "[vsyscall]") continue;
        segments.push_back({&m, StoredSize(m, memFd, page), 0});
    }
    const size_t phnum = segments.size() + 1;
    // e_phnum has 16 bits and PN_XNUM is reserved as an escape value, so the count, including the
    // note header, must stay below it.
    if (phnum >= PN_XNUM) {
        close(memFd);
        return false;
    }

    NoteBuilder notes;
    const elf_prstatus status = MakeStatus(thread);
    notes.Add(NT_PRSTATUS, &status, sizeof(status));
    if (thread.context->uc_mcontext.fpregs != nullptr) {
        static_assert(sizeof(user_fpregs_struct) == sizeof(*thread.context->uc_mcontext.fpregs));
        notes.Add(NT_FPREGSET, thread.context->uc_mcontext.fpregs, sizeof(user_fpregs_struct));
    }
    const elf_prpsinfo info = MakeProcessInfo();
    notes.Add(NT_PRPSINFO, &info, sizeof(info));
    const std::string auxv = ReadWholeFile("/proc/self/auxv");
    notes.Add(NT_AUXV, auxv.data(), auxv.size());
    const std::vector<char> files = MakeFileNote(maps, page);
    notes.Add(NT_FILE, files.data(), files.size());

    // With 3 segments there are 4 program headers: 64 + 4 * 56 puts the notes at 288. If they take
    // 2000 bytes, they end at 2288 and segment data starts at 4096.
    const std::uint64_t notesOffset = sizeof(Elf64_Ehdr) + phnum * sizeof(Elf64_Phdr);
    std::uint64_t offset = AlignUp(notesOffset + notes.Bytes().size(), page);
    std::vector<Elf64_Phdr> headers(phnum);
    headers[0].p_type = PT_NOTE;
    headers[0].p_offset = notesOffset;
    headers[0].p_filesz = notes.Bytes().size();
    headers[0].p_align = 4;
    for (size_t i = 0; i < segments.size(); ++i) {
        Segment& seg = segments[i];
        seg.fileOffset = offset;
        Elf64_Phdr& h = headers[i + 1];
        h.p_type = PT_LOAD;
        h.p_flags =
            PF_R | (seg.map->perms[1] == 'w' ? PF_W : 0) | (seg.map->perms[2] == 'x' ? PF_X : 0);
        h.p_offset = offset;
        h.p_vaddr = seg.map->start;
        // A file size below the memory size marks the remainder as not stored, while the segment
        // still spans the full address range.
        h.p_filesz = seg.fileSize;
        h.p_memsz = seg.map->end - seg.map->start;
        h.p_align = page;
        // A segment that stores nothing does not advance the offset, so the next one gets the same
        // position. After the loop, offset is the final file length.
        offset += AlignUp(seg.fileSize, page);
    }

    Elf64_Ehdr ehdr{};
    std::memcpy(ehdr.e_ident, ELFMAG, SELFMAG);
    ehdr.e_ident[EI_CLASS] = ELFCLASS64;
    ehdr.e_ident[EI_DATA] = ELFDATA2LSB;
    ehdr.e_ident[EI_VERSION] = EV_CURRENT;
    ehdr.e_ident[EI_OSABI] = ELFOSABI_NONE;
    ehdr.e_type = ET_CORE;
    ehdr.e_machine = EM_X86_64;
    ehdr.e_version = EV_CURRENT;
    ehdr.e_phoff = sizeof(Elf64_Ehdr);
    ehdr.e_ehsize = sizeof(Elf64_Ehdr);
    ehdr.e_phentsize = sizeof(Elf64_Phdr);
    ehdr.e_phnum = static_cast<Elf64_Half>(phnum);

    bool ok =
        WriteAll(outFd, &ehdr, sizeof(ehdr), 0) &&
        WriteAll(outFd, headers.data(), headers.size() * sizeof(Elf64_Phdr), sizeof(Elf64_Ehdr)) &&
        WriteAll(outFd, notes.Bytes().data(), notes.Bytes().size(),
                 static_cast<off_t>(notesOffset));
    for (const Segment& seg : segments) {
        // Leaves the loop rather than the function, so that memFd is still closed after a failed
        // write.
        if (!ok) break;
        ok = CopySegment(memFd, outFd, seg, page);
    }
    close(memFd);
    // Trailing holes still count: the file must reach the last segment's end.
    return ok && ftruncate(outFd, static_cast<off_t>(offset)) == 0;
#else
    (void)outFd;
    (void)thread;
    return false;
#endif
}

}  // namespace

bool WriteElfCore(const std::string& path, const CoreThread& thread) {
    if (path.empty() || thread.context == nullptr) return false;
    // Through the project's file writer: a link planted at the name in the
    // shared dump folder is replaced, not written through. The file holds
    // the process's memory, so only its owner may read it.
    WriteOptions options;
    options.newFileMode = S_IRUSR | S_IWUSR;
    // The callback reports 0 or -1, and any outcome of the file writer other than kWritten counts
    // as failure.
    return WriteFileByDescriptor(
               path, [&thread](int fd) { return WriteCoreTo(fd, thread) ? 0 : -1; }, options) ==
           WriteStatus::kWritten;
}

}  // namespace wf
