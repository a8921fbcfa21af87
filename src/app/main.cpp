// The wup command: the editor on the terminal machine.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_program.h"
#include "platform/terminal/terminal_machine.h"

namespace {

constexpr std::string_view version_line = "WUP 1.0\n";

}  // namespace

int main(int argc, char** argv, char** envp) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Asked before anything else, without a terminal: the name and the version.
    if (arguments.size() == 1 && (arguments[0] == "--version" || arguments[0] == "-V")) {
        std::fwrite(version_line.data(), 1, version_line.size(), stdout);
        return 0;
    }
    std::vector<std::string> environment;
    for (char** entry = envp; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    // Whatever ends the run, the machine's destructor has given the terminal back before a
    // message is written here.
    try {
        wup::platform::TerminalMachine machine(arguments, environment);
        try {
            wup::run_program(machine);
        } catch (const wup::platform::ProcessExit& exit) {
            machine.restore_terminal();
            return exit.code;
        }
    } catch (const wup::platform::ProcessExit& exit) {
        return exit.code;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "wup: %s\n", error.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "wup: ended by an unexpected error\n");
        return 1;
    }
    return 0;
}
