#include <algorithm>
#include <iostream>
#include <utility>

#include "Command.h"

namespace wfcli {
namespace {

std::vector<std::pair<int, CommandRegistration>>& Registrations() {
    static std::vector<std::pair<int, CommandRegistration>> list;
    return list;
}

int g_exitCode = 0;

}  // namespace

CommandRegistrar::CommandRegistrar(int order, CommandRegistration registration) {
    Registrations().emplace_back(order, std::move(registration));
}

void SetExitCode(int code) { g_exitCode = code; }
int GetExitCode() { return g_exitCode; }

}  // namespace wfcli

int main(int argc, char** argv) {
    CLI::App app{"wfdesigner: check, order, render and edit manufacturing process routes"};
    app.require_subcommand(1);
    auto& regs = wfcli::Registrations();
    std::stable_sort(regs.begin(), regs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, reg] : regs) reg(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return wfcli::GetExitCode();
}
