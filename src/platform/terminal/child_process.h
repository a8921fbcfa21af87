// Programs the terminal machine starts: the child of DOS load-and-execute and the print
// spooler. Each is started directly (no shell between), with the signal dispositions and
// mask a program expects at its start, whatever the editor has changed for itself.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"

namespace wup::platform {

struct ChildProgram {
    std::filesystem::path program;         // the host file that is run, also its argv[0]
    std::vector<std::string> arguments;    // argv[1] on
    std::vector<std::string> environment;  // NAME=value
    int input_fd = -1;                     // the child's standard input; -1 keeps the editor's
    bool silent = false;                   // standard output and error go to /dev/null
};

// A started child program. It is waited for at the latest when the object goes.
class ChildProcess {
public:
    explicit ChildProcess(const ChildProgram& program);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // 0 when the program runs, otherwise the errno of the failed start.
    int start_error() const { return start_error_; }
    // Waits until the child ends: true when it exited with status 0.
    bool wait_succeeded();

private:
    int pid_ = -1;
    int start_error_ = 0;
    std::optional<int> wait_status_;
};

// Runs `program` to its end as a shell runs a command in the foreground: the editor
// ignores SIGINT and SIGQUIT meanwhile, so that Ctrl+C reaches only the child. Reports
// file_not_found or access_denied (insufficient_memory when the host lacks room) when the
// program cannot be started; how the child ended is not examined.
DosError run_child_program(const ChildProgram& program);

// The words of a DOS command tail, split at blanks and tabs; the CR that ends a tail ends
// the words too.
std::vector<std::string> command_tail_words(std::string_view tail);

// The executable file that `name` names: itself when it holds a '/', otherwise the first
// match in the directories of `search_path` (a PATH value; empty entries mean ".").
std::optional<std::filesystem::path> find_program(std::string_view name, std::string_view search_path);

// The value of PATH in NAME=value strings, or the system's default search path.
std::string search_path_of(const std::vector<std::string>& environment);

}  // namespace wup::platform
