#pragma once
// Sub-commands of the command-line tool register themselves here, one file
// each, so that adding a command touches no other file.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace wfcli {

// Adds a sub-command to the application. The sub-command's callback sets
// the exit status through SetExitCode.
using CommandRegistration = std::function<void(CLI::App& app)>;

struct CommandRegistrar {
    CommandRegistrar(int order, CommandRegistration registration);
};

void SetExitCode(int code);
int GetExitCode();

// Adds the ROUTE argument that every command reading a route takes.
void AddRouteArgument(CLI::App& command, std::string& route);

}  // namespace wfcli
