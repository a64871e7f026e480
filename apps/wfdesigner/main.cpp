#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "Command.h"
#include "FailureText.h"
#include "foundation/CAppConfigHelper.h"
#include "foundation/ErrorCodes.h"

// Qt's font lookup, in the drawing commands' module, leaves a few bytes of
// fontconfig's own state allocated at exit; leak checking in sanitizer
// builds of the tool ignores them. (The hook must be in the program: the
// leak checker looks for it before any module is loaded.)
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace wfcli {
namespace {

std::vector<std::pair<int, CommandRegistration>>& Registrations() {
    static std::vector<std::pair<int, CommandRegistration>> list;
    return list;
}

int g_exitCode = 0;

}  // namespace

// Exit status of a command line the tool cannot make sense of.
constexpr int kUsageError = 2;

namespace {

// Prints why the command line is refused and the usage of the tool.
int UsageError(const CLI::App& app, const std::string& why) {
    std::fprintf(stderr, "wfdesigner: %s\n\n", why.c_str());
    std::cerr << app.help();
    return kUsageError;
}

bool IsCommand(const CLI::App& app, const std::string& name) {
    const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
    return std::any_of(commands.begin(), commands.end(),
                       [&name](const CLI::App* command) { return command->check_name(name); });
}

// The application with every command registered so far, in their order.
std::unique_ptr<CLI::App> MakeApp() {
    auto app = std::make_unique<CLI::App>(
        "wfdesigner: check, order, render and edit manufacturing process routes", "wfdesigner");
    app->require_subcommand(1);
    app->set_version_flag("--version", "wfdesigner " WF_VERSION, "Print the version and exit");
    app->set_help_flag("-h,--help", "Print this help and exit");
    auto& regs = Registrations();
    std::stable_sort(regs.begin(), regs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, reg] : regs) reg(*app);
    return app;
}

// Loads the module of the commands that draw, whose registrars then add
// them. It lies beside the core library, wherever that was loaded from (the
// loader's own search is not enough: a sanitizer that wraps dlopen makes it
// search for its runtime's callers); failing that, the loader searches by
// name. Null when loaded, otherwise why not.
const char* LoadDrawingCommands() {
    Dl_info core{};
    if (dladdr(reinterpret_cast<void*>(&CAppConfigHelper::GetConfigRoot), &core) &&
        core.dli_fname) {
        const std::string library = core.dli_fname;
        const size_t slash = library.rfind('/');
        if (slash != std::string::npos) {
            const std::string beside = library.substr(0, slash + 1) + WF_DRAWING_COMMANDS;
            if (dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return nullptr;
        }
    }
    if (dlopen(WF_DRAWING_COMMANDS, RTLD_NOW | RTLD_LOCAL)) return nullptr;
    const char* why = dlerror();
    return why ? why : "cannot load " WF_DRAWING_COMMANDS;
}

// What a command printed must reach standard output whole: a write that
// failed there (a full disk, a closed file) fails the command, told on
// standard error as a failed write with the system's reason, exit 1.
int FinishOutput(int status) {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout) && std::cout.good()) return status;
    const int err = errno;
    const std::string detail =
        std::string("standard output") + (err ? std::string(": ") + std::strerror(err) : "");
    std::fprintf(stderr, "0x%08x %s\n", static_cast<unsigned>(wf::kJsonFileWrite),
                 FailureMessage(wf::kJsonFileWrite, detail).c_str());
    return status == 0 ? 1 : status;
}

}  // namespace

CommandRegistrar::CommandRegistrar(int order, CommandRegistration registration) {
    Registrations().emplace_back(order, std::move(registration));
}

void SetExitCode(int code) { g_exitCode = code; }
int GetExitCode() { return g_exitCode; }

void AddRouteArgument(CLI::App& command, std::string& route) {
    command
        .add_option("ROUTE", route, "Route document (JSON with \"WorkNodes\" and \"WorkLines\")")
        ->required();
}

}  // namespace wfcli

int main(int argc, char** argv) {
    // The first word that is not an option names the command. The commands
    // that draw are loaded for a command the tool does not hold itself, and
    // for the help, which lists them all.
    const std::string first = argc > 1 ? argv[1] : "";
    std::unique_ptr<CLI::App> built = wfcli::MakeApp();
    if (first.empty() || first[0] == '-' || !wfcli::IsCommand(*built, first)) {
        if (const char* why = wfcli::LoadDrawingCommands()) {
            if (!first.empty() && first[0] != '-')
                std::fprintf(stderr, "wfdesigner: the drawing commands are not available: %s\n",
                             why);
        } else {
            built = wfcli::MakeApp();
        }
    }
    CLI::App& app = *built;
    if (first.empty()) return wfcli::UsageError(app, "a command is required");
    if (first[0] != '-' && !wfcli::IsCommand(app, first)) {
        return wfcli::UsageError(app, "unknown command \"" + first + "\"");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return wfcli::FinishOutput(status == 0 ? 0 : wfcli::kUsageError);
    } catch (const std::bad_alloc&) {
        // Whatever a command was writing is left as it was: files are only
        // ever replaced whole, once their new content is complete.
        std::fflush(stdout);
        wfcli::ReportFailure(wf::kOutOfMemory, "out of memory");
    }
    return wfcli::FinishOutput(wfcli::GetExitCode());
}
