// Files that are not what a writer or a reader expects at a name: links,
// FIFOs, devices and folders in the way, modes, killed writes, long names.
// Every writer of the project (routes, the catalogue, pictures, the save and
// render commands) and every reader of a JSON file goes through the same
// code; the tables run each of them against each case.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWFCustomProcedureExecutor.h"
#include "platform/AtomicFile.h"
#include "foundation/CJsonObject.h"
#include "foundation/CLog.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "items/CWFStationItemHelper.h"
#include "model/CDrawProcess.h"
#include "platform/qt/CQtDC.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using wftest::ReadFile;
using wftest::TempDir;
using wftest::WriteFile;

namespace {

constexpr HRESULT kHung = MakeResult(0xDEADBEEFu);

std::string Quoted(const fs::path& p) {
    std::string quoted = "'";  // built in steps: GCC 12 warns on the one-line form
    quoted += p.string();
    quoted += "'";
    return quoted;
}

std::string Sample() { return Quoted(wftest::SourceDir() / "examples" / "sample-route.json"); }

// The code a command printed first ("0x85040017 ..."), 0 when it succeeded.
HRESULT CodeOfRun(const std::string& arguments, const std::string& environment = "") {
    const wftest::CommandResult run =
        wftest::RunCommand(environment + " '" WF_CLI_FILE "' " + arguments, true);
    if (run.status == 0) return S_OK;
    unsigned code = 0;
    if (std::sscanf(run.output.c_str(), "0x%x", &code) != 1 &&
        std::sscanf(run.output.c_str(), "wfdesigner: error 0x%x", &code) != 1)
        return E_FAIL;
    return MakeResult(code);
}

HRESULT CodeOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const CVantorException& e) {
        return e.GetCode();
    }
    return S_OK;
}

// Runs body in a child process that is ended after ten seconds, so that a
// call that blocks fails the test instead of hanging it; kHung then.
HRESULT InChild(const std::function<HRESULT()>& body) {
    int report[2];
    if (::pipe(report) != 0) return E_FAIL;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::alarm(10);
        const HRESULT code = body();
        const ssize_t written = ::write(report[1], &code, sizeof code);
        _exit(written == sizeof code ? 0 : 1);
    }
    ::close(report[1]);
    HRESULT code = kHung;
    const bool got = ::read(report[0], &code, sizeof code) == sizeof code;
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got ? code : kHung;
}

// Temporary files of the writer left in a folder.
std::vector<std::string> Temporaries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".wf-")) names.push_back(name);
    }
    return names;
}

struct Writer {
    const char* name;
    std::function<HRESULT(const fs::path& target)> write;
};

// Each writes a small document or picture to target, which is always
// "<folder>/ProductLine/WFStationItem.json", the catalogue's own name.
const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"route document",
         [](const fs::path& target) {
             CJsonObject doc;
             doc.CreateFromUtf8(R"({"WorkNodes":[],"WorkLines":[]})");
             return CodeOf([&] { doc.SaveToFile(target.u16string()); });
         }},
        {"station catalogue",
         [](const fs::path& target) {
             wftest::ScopedCwd cwd(target.parent_path().parent_path());
             CWFStationItemHelper catalogue;
             catalogue.Save();
             return catalogue.GetLastResult();
         }},
        {"picture",
         [](const fs::path& target) {
             const CQtDC dc(CSize(4, 4));
             switch (dc.SavePng(target.string())) {
             case wf::WriteStatus::kWritten: return S_OK;
             case wf::WriteStatus::kNotRegularFile: return wf::kJsonFileNotRegular;
             default: return wf::kJsonFileWrite;
             }
         }},
        {"save command",
         [](const fs::path& target) {
             return CodeOfRun("save " + Sample() + " " + Quoted(target));
         }},
        {"render command",
         [](const fs::path& target) {
             return CodeOfRun("render " + Sample() + " -o " + Quoted(target));
         }},
    };
    return writers;
}

}  // namespace

// A link at the destination is replaced by the new file and never followed;
// a folder, FIFO or device there is refused with 0x85040017 and left alone.
TEST(FileWriter, EveryOutputReplacesALinkAndRefusesWhatIsNotAFile) {
    struct Destination {
        const char* name;
        // Puts it at target; false when this system does not allow it.
        std::function<bool(const fs::path& target, const fs::path& dir)> make;
        HRESULT code;
        std::function<bool(const fs::path& target, const fs::path& dir)> after;
    };
    const Destination destinations[] = {
        {"link to another file",
         [](const fs::path& t, const fs::path& d) {
             WriteFile(d / "victim", "precious");
             fs::create_symlink(d / "victim", t);
             return true;
         },
         S_OK,
         [](const fs::path& t, const fs::path& d) {
             return ReadFile(d / "victim") == "precious" && !fs::is_symlink(t) &&
                    fs::is_regular_file(t);
         }},
        {"dangling link",
         [](const fs::path& t, const fs::path& d) {
             fs::create_symlink(d / "elsewhere", t);
             return true;
         },
         S_OK,
         [](const fs::path& t, const fs::path& d) {
             return !fs::exists(d / "elsewhere") && !fs::is_symlink(t);
         }},
        {"FIFO", [](const fs::path& t, const fs::path&) { return ::mkfifo(t.c_str(), 0644) == 0; },
         wf::kJsonFileNotRegular,
         [](const fs::path& t, const fs::path&) { return fs::is_fifo(t); }},
        {"folder", [](const fs::path& t, const fs::path&) { return fs::create_directory(t); },
         wf::kJsonFileNotRegular,
         [](const fs::path& t, const fs::path&) { return fs::is_directory(t) && fs::is_empty(t); }},
        {"device (a copy of /dev/null)",
         [](const fs::path& t, const fs::path&) {
             return ::mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         wf::kJsonFileNotRegular,
         [](const fs::path& t, const fs::path&) { return fs::is_character_file(t); }},
    };
    for (const Writer& writer : Writers()) {
        for (const Destination& destination : destinations) {
            const std::string label = std::string(writer.name) + " onto a " + destination.name;
            TempDir dir;
            fs::create_directory(dir / "ProductLine");
            const fs::path target = dir / "ProductLine" / "WFStationItem.json";
            if (!destination.make(target, dir.Path())) {
                ADD_FAILURE() << label << ": cannot make the destination";
                continue;
            }
            EXPECT_EQ(InChild([&] { return writer.write(target); }), destination.code) << label;
            EXPECT_TRUE(destination.after(target, dir.Path())) << label;
            EXPECT_EQ(Temporaries(dir / "ProductLine"), std::vector<std::string>{}) << label;
        }
    }
}

// A replaced file keeps its permission bits whatever the umask; a new one
// gets 0666 less the umask.
TEST(FileWriter, ModeOfTheReplacedFileIsKeptAndNewFilesFollowTheUmask) {
    struct Case {
        int oldMode;  // -1: no file before
        mode_t umask;
        int expected;
    };
    const Case cases[] = {
        {0600, 022, 0600}, {0640, 077, 0640}, {0755, 0, 0755}, {0444, 022, 0444},
        {-1, 022, 0644},   {-1, 077, 0600},   {-1, 0, 0666},
    };
    for (const bool unnamed : {true, false}) {
        for (const Case& c : cases) {
            TempDir dir;
            const fs::path target = dir / "route.json";
            if (c.oldMode >= 0) {
                WriteFile(target, "old");
                ::chmod(target.c_str(), static_cast<mode_t>(c.oldMode));
            }
            const mode_t previous = ::umask(c.umask);
            wf::WriteOptions options;
            options.unnamedTemporary = unnamed;
            const wf::WriteStatus status = wf::WriteFile(
                target, [](const wf::ChunkWrite& write) { return write("new"); }, options);
            ::umask(previous);
            ASSERT_EQ(status, wf::WriteStatus::kWritten);
            struct stat st {};
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.expected))
                << std::oct << "old " << c.oldMode << ", umask " << c.umask
                << (unnamed ? "" : ", named temporary");
            EXPECT_EQ(ReadFile(target), "new");
        }
    }
}

namespace {

// A writing process stopped in the middle of its content: it has written a
// first chunk and waits for the go-ahead to write the rest.
struct PausedWriter {
    pid_t pid = -1;
    int go = -1;

    PausedWriter(const fs::path& target, bool unnamed, const std::string& content) {
        int ready[2], proceed[2];
        if (::pipe(ready) != 0 || ::pipe(proceed) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(proceed[1]);
            ::alarm(20);
            wf::WriteOptions options;
            options.unnamedTemporary = unnamed;
            const auto produce = [&](const wf::ChunkWrite& write) {
                char byte = 0;
                return write(content.substr(0, 4)) && ::write(ready[1], "r", 1) == 1 &&
                       ::read(proceed[0], &byte, 1) == 1 && write(content.substr(4));
            };
            _exit(wf::WriteFile(target, produce, options) == wf::WriteStatus::kWritten ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(proceed[0]);
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1) pid = -1;
        ::close(ready[0]);
        go = proceed[1];
    }
    void Kill() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(go);
    }
    // Lets it finish; true when its write succeeded.
    bool Finish() {
        const bool sent = ::write(go, "g", 1) == 1;
        ::close(go);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

bool WriteText(const fs::path& target, const std::string& text, bool unnamed = true) {
    wf::WriteOptions options;
    options.unnamedTemporary = unnamed;
    return wf::WriteFile(
               target, [&](const wf::ChunkWrite& write) { return write(text); }, options) ==
           wf::WriteStatus::kWritten;
}

}  // namespace

// A write killed half-way leaves nothing behind when the file system has
// unnamed files; otherwise its temporary file is removed by the next write
// of the same target, while one a live writer holds is not.
TEST(FileWriter, KilledWritesLeaveNothingTheNextWriteCannotRemove) {
    TempDir dir;
    const fs::path target = dir / "route.json", other = dir / "other.json";
    WriteText(target, "first");

    PausedWriter unnamed(target, true, "unnamed content");
    ASSERT_GT(unnamed.pid, 0);
    unnamed.Kill();
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{})
        << "an unnamed file vanishes with its writer";

    PausedWriter killed(target, false, "killed content");
    ASSERT_GT(killed.pid, 0);
    killed.Kill();
    PausedWriter killedOther(other, false, "other content");
    ASSERT_GT(killedOther.pid, 0);
    killedOther.Kill();
    const std::vector<std::string> left = Temporaries(dir.Path());
    ASSERT_EQ(left.size(), 2u);
    for (const std::string& name : left) EXPECT_LE(name.size(), 31u) << name;

    PausedWriter live(target, false, "live content");
    ASSERT_GT(live.pid, 0);
    ASSERT_TRUE(WriteText(target, "second", false));
    EXPECT_EQ(ReadFile(target), "second");
    const std::vector<std::string> afterSecond = Temporaries(dir.Path());
    ASSERT_EQ(afterSecond.size(), 2u)
        << "the killed writer's file went, the live one's and the other target's stay";
    EXPECT_TRUE(afterSecond[0].starts_with(wf::TemporaryPrefix("other.json")) ||
                afterSecond[1].starts_with(wf::TemporaryPrefix("other.json")));

    EXPECT_TRUE(live.Finish());
    EXPECT_EQ(ReadFile(target), "live content");
    ASSERT_TRUE(WriteText(other, "other"));
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});
}

// Names up to the system's limit of 255 bytes save; every failure says what
// the system answered, so that a full disk, a folder in the way, a long name
// and a folder that cannot be written are told apart.
TEST(FileWriter, LongNamesSaveAndFailuresTellTheSystemsReason) {
    TempDir dir;
    for (const bool unnamed : {true, false}) {
        for (size_t length = 251; length <= 255; ++length) {
            const fs::path target = dir / (std::string(length - 5, 'n') + ".json");
            EXPECT_TRUE(WriteText(target, "long", unnamed)) << length << (unnamed ? "" : " named");
            EXPECT_EQ(ReadFile(target), "long");
        }
    }
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});

    WriteFile(dir / "file", "a file where a folder is expected");
    fs::create_directory(dir / "folder.json");
    struct Case {
        const char* name;
        fs::path target;
        bool sizeLimit;  // written in a child whose file size limit stops the write
        const char* reason;
    };
    const Case cases[] = {
        {"name too long", dir / (std::string(251, 'n') + ".json"), false, "(ENAMETOOLONG)"},
        {"folder is a file", dir / "file" / "x.json", false, "(ENOTDIR)"},
        {"missing folder", dir / "none" / "x.json", false, "(ENOENT)"},
        {"folder in the way", dir / "folder.json", false, "is a folder"},
        {"full disk", dir / "big.json", true, "(EFBIG)"},
    };
    for (const Case& c : cases) {
        const HRESULT found = InChild([&] {
            if (c.sizeLimit) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{16, 16};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::string error;
            const wf::WriteStatus status = wf::WriteFile(
                c.target, [](const wf::ChunkWrite& write) { return write(std::string(4096, 'x')); },
                {}, &error);
            return status != wf::WriteStatus::kWritten && error.find(c.reason) != std::string::npos
                       ? S_OK
                       : E_FAIL;
        });
        EXPECT_EQ(found, S_OK) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir / "big.json"));
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});

    // The command prints the code, its message and the reason.
    const wftest::CommandResult run = wftest::RunCommand("'" WF_CLI_FILE "' save " + Sample() +
                                                         " " + Quoted(dir / "file" / "x.json"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.substr(0, 11), "0x85040015 ") << run.output;
    EXPECT_NE(run.output.find("Not a directory (ENOTDIR)"), std::string::npos) << run.output;
}

// Only creating: a name that is taken (a file, even a dangling link) stays.
TEST(FileWriter, CreatingNeverReplaces) {
    TempDir dir;
    CJsonObject doc;
    doc.CreateFromUtf8(R"({"a":1})");
    WriteFile(dir / "taken.json", "mine");
    fs::create_symlink(dir / "nowhere", dir / "link.json");
    for (const bool unnamed : {true, false}) {
        wf::WriteOptions options;
        options.replace = false;
        options.unnamedTemporary = unnamed;
        for (const char* name : {"taken.json", "link.json"}) {
            EXPECT_EQ(wf::WriteFile(
                          dir / name, [](const wf::ChunkWrite& w) { return w("x"); }, options),
                      wf::WriteStatus::kExists)
                << name;
        }
    }
    EXPECT_FALSE(doc.SaveToNewFile((dir / "taken.json").u16string()));
    EXPECT_EQ(ReadFile(dir / "taken.json"), "mine");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_TRUE(doc.SaveToNewFile((dir / "new.json").u16string()));
    EXPECT_EQ(ReadFile(dir / "new.json"), "{\n  \"a\": 1\n}");
    EXPECT_EQ(Temporaries(dir.Path()), std::vector<std::string>{});
}

// Every reader of a JSON file meets a FIFO at its name (one no process
// writes to): each gives 0x85040014 at once (or goes on as without the
// file, where a missing file is no failure), and the FIFO stays.
TEST(FileReaders, AFifoIsRefusedAtOnce) {
    struct Reader {
        const char* name;
        const char* fifo;  // relative to the folder the reader runs in
        std::function<HRESULT(const fs::path& dir)> read;
        HRESULT code;
    };
    const Reader readers[] = {
        {"route document", "route.json",
         [](const fs::path& dir) {
             CDrawProcess process;
             C3DWfDataAdapter adapter(&process);
             CJsonObject unused;
             return static_cast<HRESULT>(
                 adapter.LoadWFFromFile((dir / "route.json").u16string(), unused));
         },
         wf::kJsonFileOpen},
        {"station catalogue", "ProductLine/WFStationItem.json",
         [](const fs::path& dir) {
             wftest::ScopedCwd cwd(dir);
             CWFStationItemHelper catalogue;
             catalogue.CreateFromFile();
             return catalogue.GetLastResult();
         },
         wf::kJsonFileOpen},
        {"procedure table (nothing configured)", "ProductLine/WFStationBody.json",
         [](const fs::path& dir) {
             wftest::ScopedCwd cwd(dir);
             CWFCustomProcedureExecutor executor;
             executor.CreateFromFile();
             CJsonObject arguments;
             return static_cast<HRESULT>(executor.Execute(u"Check", nullptr, arguments));
         },
         S_FALSE},
        {"station request", "s1.json",
         [](const fs::path& dir) {
             return CodeOfRun("station add " + Quoted(dir / "s1.json") + " --catalogue-dir " +
                              Quoted(dir));
         },
         wf::kJsonFileOpen},
        // Read as the tool starts: it goes on without messages and checks the route.
        {"error information file", "cfg/ComponentCfg/AssemblyProcess/error_info/errorinfo.json",
         [](const fs::path& dir) {
             return CodeOfRun("check " + Sample(), "WFDESIGNER_CONFIG_ROOT=" + Quoted(dir / "cfg"));
         },
         S_OK},
    };
    for (const Reader& reader : readers) {
        TempDir dir;
        const fs::path fifo = dir / reader.fifo;
        fs::create_directories(fifo.parent_path());
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << reader.name;
        EXPECT_EQ(InChild([&] { return reader.read(dir.Path()); }), reader.code) << reader.name;
        EXPECT_TRUE(fs::is_fifo(fifo)) << reader.name;
    }
}

// The log meets a FIFO at the day's file name with no process reading it: the
// record is dropped at once and the caller goes on; a regular file is
// appended to as before.
TEST(LogWriter, AFifoAtTheLogsNameNeitherBlocksNorFailsTheCaller) {
    TempDir dir;
    const char* old = std::getenv("WFDESIGNER_LOG_DIR");
    const std::string saved = old ? old : "";
    ::setenv("WFDESIGNER_LOG_DIR", dir.Path().c_str(), 1);
    const auto print = [] {
        CLog::Print(__FILE__, __LINE__, "probe", u"test", 1, u"记录");
        return S_OK;
    };
    // The day's name is learnt from a record written to a regular file.
    EXPECT_EQ(InChild(print), S_OK);
    std::vector<fs::path> files(fs::directory_iterator(dir.Path()), fs::directory_iterator());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(ReadFile(files[0]).find("记录"), std::string::npos);
    fs::remove(files[0]);
    ASSERT_EQ(::mkfifo(files[0].c_str(), 0644), 0);
    EXPECT_EQ(InChild(print), S_OK);
    EXPECT_TRUE(fs::is_fifo(files[0]));
    if (old) ::setenv("WFDESIGNER_LOG_DIR", saved.c_str(), 1);
    else ::unsetenv("WFDESIGNER_LOG_DIR");
}
