#include "platform/terminal/spooler_printer.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dosfs/host_links.h"
#include "platform/terminal/child_process.h"

namespace wup::platform {

namespace {

// The editor sends a job one byte per DOS write; the bytes go out in blocks of this size.
constexpr std::size_t block_bytes = 4096;

// The program that a shell command line starts with, quotes taken off, so that its
// presence on PATH can be tested ("lpr -P office" -> "lpr").
std::string first_word(std::string_view command) {
    std::string word;
    std::size_t at = command.find_first_not_of(" \t");
    // For a blank command `at` is npos, which is not below the size, so the loop is skipped and
    // the word stays empty.
    for (; at < command.size(); ++at) {
        const char byte = command[at];
        if (byte == ' ' || byte == '\t' || byte == ';' || byte == '|' || byte == '&' || byte == '<' ||
            byte == '>' || byte == '(' || byte == ')') {
            break;
        }
        if (byte != '\'' && byte != '"') word += byte;
    }
    return word;
}

// The printer file, its links followed as a save follows them: another user's link in a
// shared sticky directory is refused. Nothing when it is.
std::optional<std::filesystem::path> printer_file(const std::string& name) {
    DosReply<std::filesystem::path> target = dosfs::followable_target(name);
    if (!target.ok()) return std::nullopt;
    return std::move(target.value);
}

bool file_writable(const std::string& name) {
    const std::optional<std::filesystem::path> file = printer_file(name);
    if (!file) return false;
    const std::string& target = file->native();
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        return !S_ISDIR(info.st_mode) && ::access(target.c_str(), W_OK) == 0;
    }
    if (errno != ENOENT) return false;
    std::filesystem::path directory = std::filesystem::path(target).parent_path();
    if (directory.empty()) directory = ".";
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(directory.c_str(), W_OK | X_OK) == 0;
}

// Writes everything. A reader that went away gives EPIPE and a failed write, since the
// machine ignores SIGPIPE while it runs (IgnoredSignals).
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

SpoolerPrinter::SpoolerPrinter(PrinterSink sink, std::vector<std::string> environment)
    : sink_(std::move(sink)), environment_(std::move(environment)) {}

SpoolerPrinter::~SpoolerPrinter() { abandon(); }

bool SpoolerPrinter::usable() const {
    switch (sink_.kind) {
        case PrinterSink::Kind::spooler: return find_program("lp", search_path_of(environment_)).has_value();
        // Only the first program of the line is looked up, though the shell runs all of it.
        case PrinterSink::Kind::command:
            return find_program(first_word(sink_.target), search_path_of(environment_)).has_value();
        case PrinterSink::Kind::file: return file_writable(sink_.target);
    }
    return false;
}

std::uint8_t SpoolerPrinter::status() { return usable() ? printer_status::ready : printer_status::error; }

bool SpoolerPrinter::open() {
    if (fd_ >= 0) return false;
    failed_ = false;
    pending_.clear();
    if (sink_.kind == PrinterSink::Kind::file) {
        // A link found where the links led has been put there since, and is not followed.
        const std::optional<std::filesystem::path> file = printer_file(sink_.target);
        if (!file) return false;
        fd_ = ::open(file->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
        return fd_ >= 0;
    }

    ChildProgram program;
    if (sink_.kind == PrinterSink::Kind::spooler) {
        const auto lp = find_program("lp", search_path_of(environment_));
        if (!lp) return false;
        program.program = *lp;
        program.arguments = {"-o", "raw"};
    } else {
        program.program = "/bin/sh";
        program.arguments = {"-c", sink_.target};
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    program.environment = environment_;
    program.input_fd = ends[0];
    program.silent = true;
    child_ = std::make_unique<ChildProcess>(program);
    ::close(ends[0]);
    if (child_->start_error() != 0) {
        ::close(ends[1]);
        child_.reset();
        return false;
    }
    fd_ = ends[1];
    return true;
}

bool SpoolerPrinter::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0 || failed_) return false;
    // True may mean only that the bytes were gathered. A job of 5000 single bytes goes out as 4096
    // from here and 904 at close.
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    if (pending_.size() >= block_bytes) return flush();
    return true;
}

bool SpoolerPrinter::flush() {
    if (!pending_.empty() && !write_all(fd_, pending_)) failed_ = true;
    pending_.clear();
    return !failed_;
}

bool SpoolerPrinter::close() {
    if (fd_ < 0) return false;
    bool ok = flush();
    // Closing comes before the wait, because end of input tells the child that the job is
    // complete; waiting first could block both sides.
    if (::close(fd_) != 0) ok = false;
    fd_ = -1;
    if (child_) {
        // The exit status tells whether the spooler or the command took the job.
        ok = child_->wait_succeeded() && ok;
        child_.reset();
    }
    return ok;
}

// Drops the job without flushing pending_ or looking at the child's exit status; open clears the
// leftover bytes.
void SpoolerPrinter::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    child_.reset();
}

}  // namespace wup::platform
