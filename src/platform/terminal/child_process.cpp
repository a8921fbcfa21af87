#include "platform/terminal/child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wup::platform {

namespace {

// argv and envp as execve takes them; the strings stay owned by `storage`.
std::vector<char*> pointers(std::vector<std::string>& storage) {
    std::vector<char*> out;
    out.reserve(storage.size() + 1);
    for (std::string& text : storage) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// While it lives, the editor ignores the signals the terminal sends for Ctrl+C and Ctrl+\.
// The editor's input blocks both to hear of them as the end of the session; a blocked
// signal stays pending even when ignored, so they are let through (and dropped) meanwhile.
// Ctrl+Z's SIGTSTP is let through as it is: a command interpreter without job control stops
// with the editor, and the shell's fg continues both, rather than the editor waiting for a
// child that was stopped.
class ForegroundChildSignals {
public:
    ForegroundChildSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &old_interrupt_);
        sigaction(SIGQUIT, &ignore, &old_quit_);
        sigset_t old_mask;
        sigemptyset(&was_blocked_);
        if (pthread_sigmask(SIG_UNBLOCK, &terminal_signals_, &old_mask) == 0) {
            sigandset(&was_blocked_, &old_mask, &terminal_signals_);
        }
    }
    ~ForegroundChildSignals() {
        pthread_sigmask(SIG_BLOCK, &was_blocked_, nullptr);
        sigaction(SIGINT, &old_interrupt_, nullptr);
        sigaction(SIGQUIT, &old_quit_, nullptr);
    }
    ForegroundChildSignals(const ForegroundChildSignals&) = delete;
    ForegroundChildSignals& operator=(const ForegroundChildSignals&) = delete;

private:
    static sigset_t keyboard_signals() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGQUIT);
        sigaddset(&set, SIGTSTP);
        return set;
    }

    struct sigaction old_interrupt_ {};
    struct sigaction old_quit_ {};
    const sigset_t terminal_signals_ = keyboard_signals();
    sigset_t was_blocked_{};
};

bool is_executable_file(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ChildProcess::ChildProcess(const ChildProgram& program) {
    // Everything the child needs is made before the fork: after it, the child only makes
    // system calls until execve.
    std::vector<std::string> argument_storage;
    argument_storage.push_back(program.program.string());
    argument_storage.insert(argument_storage.end(), program.arguments.begin(), program.arguments.end());
    std::vector<std::string> environment_storage = program.environment;
    const std::vector<char*> argv = pointers(argument_storage);
    const std::vector<char*> envp = pointers(environment_storage);
    const int input_fd = program.input_fd;
    const bool silent = program.silent;

    // The child reports a failed start through this pipe; a successful execve closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        start_error_ = errno;
        return;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        start_error_ = errno;
        ::close(report[0]);
        ::close(report[1]);
        return;
    }
    if (pid == 0) {
        ::close(report[0]);
        // Ignored signals would stay ignored across execve, and glibc's posix_spawn leaves
        // its own two ignored in the child; every signal starts at its default here.
        struct sigaction default_action {};
        default_action.sa_handler = SIG_DFL;
        sigemptyset(&default_action.sa_mask);
        for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &default_action, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        bool ready = true;
        if (input_fd >= 0 && input_fd != STDIN_FILENO) ready = ::dup2(input_fd, STDIN_FILENO) == STDIN_FILENO;
        if (ready && silent) {
            const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            ready = null_fd >= 0 && ::dup2(null_fd, STDOUT_FILENO) == STDOUT_FILENO &&
                    ::dup2(null_fd, STDERR_FILENO) == STDERR_FILENO;
        }
        if (ready) ::execve(argv[0], argv.data(), envp.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t sent = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }

    ::close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    pid_ = pid;
    if (got == static_cast<ssize_t>(sizeof error)) {
        // The child never became the program: collect it now.
        start_error_ = error == 0 ? ENOEXEC : error;
        wait_succeeded();
        pid_ = -1;
    }
}

ChildProcess::~ChildProcess() { wait_succeeded(); }

bool ChildProcess::wait_succeeded() {
    if (pid_ < 0) return false;
    if (!wait_status_) {
        int status = 0;
        pid_t ended;
        do {
            ended = ::waitpid(pid_, &status, 0);
        } while (ended < 0 && errno == EINTR);
        wait_status_ = ended == pid_ ? status : -1;
    }
    return *wait_status_ != -1 && WIFEXITED(*wait_status_) && WEXITSTATUS(*wait_status_) == 0;
}

DosError run_child_program(const ChildProgram& program) {
    const ForegroundChildSignals signals;
    ChildProcess child(program);
    switch (child.start_error()) {
        case 0: child.wait_succeeded(); return DosError::none;
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return DosError::file_not_found;
        case ENOMEM:
        case E2BIG: return DosError::insufficient_memory;
        default: return DosError::access_denied;
    }
}

std::vector<std::string> command_tail_words(std::string_view tail) {
    std::vector<std::string> words;
    std::string word;
    for (const char byte : tail) {
        if (byte == '\r') break;
        if (byte == ' ' || byte == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += byte;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::optional<std::filesystem::path> find_program(std::string_view name, std::string_view search_path) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        const std::filesystem::path path(name);
        if (is_executable_file(path)) return path;
        return std::nullopt;
    }
    std::size_t start = 0;
    while (start <= search_path.size()) {
        std::size_t end = search_path.find(':', start);
        if (end == std::string_view::npos) end = search_path.size();
        const std::string_view directory = search_path.substr(start, end - start);
        const std::filesystem::path candidate =
            std::filesystem::path(directory.empty() ? "." : std::string(directory)) / std::string(name);
        if (is_executable_file(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::string search_path_of(const std::vector<std::string>& environment) {
    for (const std::string& entry : environment) {
        if (entry.rfind("PATH=", 0) == 0) return entry.substr(5);
    }
    return "/usr/local/bin:/usr/bin:/bin";
}

}  // namespace wup::platform
