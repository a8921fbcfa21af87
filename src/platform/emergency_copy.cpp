#include "platform/emergency_copy.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string_view>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dosfs/dos_file_system.h"

namespace wup::platform {

namespace {

constexpr std::string_view copy_suffix = ".save";
constexpr std::string_view new_document_copy = "WUP.save";
// Room for ".999".
constexpr std::size_t number_room = 4;
constexpr mode_t owner_only = S_IRUSR | S_IWUSR;
// A file's name goes into the names made from it only this far, so that they stay within
// the 255 bytes a directory entry may have.
constexpr std::size_t longest_name_part = 200;
constexpr std::string_view unfinished_save_mark = ".wup-save-";

std::string name_part(const std::filesystem::path& host_file) {
    return host_file.filename().native().substr(0, longest_name_part);
}

// FNV-1a: the same number for the same path in every run of every build.
std::uint64_t path_number(const std::string& path) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : path) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string hex_digits(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (std::size_t i = text.size(); i-- > 0; value >>= 4) text[i] = digits[value & 0xF];
    return text;
}

// The newest of the files looked at that this user owns; of two as new, the one of the
// higher number (NAME.save.2 before NAME.save.1).
class NewestOwned {
public:
    void consider(const std::filesystem::path& path, unsigned number) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return;
        const auto rank = std::tuple(info.st_mtim.tv_sec, info.st_mtim.tv_nsec, number);
        if (!newest_.empty() && rank < rank_) return;
        newest_ = path;
        rank_ = rank;
    }
    const std::filesystem::path& newest() const { return newest_; }

private:
    std::filesystem::path newest_;
    std::tuple<time_t, long, unsigned> rank_{};
};

// The number a copy named `name` has when it is `place` itself (0) or place.1 to
// place.999, as write_exclusive_copy names them; none for any other name.
std::optional<unsigned> copy_number(std::string_view name, std::string_view place) {
    if (!name.starts_with(place)) return std::nullopt;
    name.remove_prefix(place.size());
    if (name.empty()) return 0u;
    if (name.size() < 2 || name.size() > 4 || name[0] != '.' || name[1] == '0') return std::nullopt;
    unsigned number = 0;
    for (const char digit : name.substr(1)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(digit - '0');
    }
    return number;
}

// Calls `look` with each entry of the directory `beside` lies in and the entry's name: one
// look through the directory instead of a question for each name that could be there.
template <typename Look>
void look_beside(const std::filesystem::path& beside, Look look) {
    std::error_code error;
    const std::filesystem::path directory = beside.parent_path().empty() ? "." : beside.parent_path();
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        look(entry->path(), std::string_view(entry->path().filename().native()));
    }
}

// The copies of `host_file` beside it (NAME.save, NAME.save.1 ...) and its unfinished saves.
void consider_beside(NewestOwned& copies, NewestOwned& saves, const std::filesystem::path& host_file) {
    const std::string copy_name = first_copy_place(host_file).filename().native();
    const std::string prefix = unfinished_save_prefix(host_file);
    look_beside(host_file, [&](const std::filesystem::path& path, std::string_view name) {
        if (const std::optional<unsigned> number = copy_number(name, copy_name)) {
            copies.consider(path, *number);
        } else if (name.starts_with(prefix) && name.ends_with(unfinished_save_suffix)) {
            saves.consider(path, 0);
        }
    });
}

// The copies at `place` in the state directory, numbered as beside a file.
void consider_numbered(NewestOwned& copies, const std::filesystem::path& place) {
    const std::string copy_name = place.filename().native();
    look_beside(place, [&](const std::filesystem::path& path, std::string_view name) {
        if (const std::optional<unsigned> number = copy_number(name, copy_name)) copies.consider(path, *number);
    });
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as failure, since repeating it could loop forever.
        if (written <= 0) return false;
        // A write may take part of the bytes: of 10000 with 4096 taken, the last 5904 go round
        // again.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// "ended by a real-time signal (SIGRTMIN+3)" and the like, named as kill -l names them: the
// first half counted up from SIGRTMIN, the rest down from SIGRTMAX. Made at compile time,
// so that the texts are literals.
constexpr std::size_t real_time_names = 33;
constexpr std::string_view real_time_cause = "ended by a real-time signal (";

struct CauseText {
    std::array<char, 48> text{};
    std::size_t size = 0;
    constexpr void add(std::string_view part) {
        for (const char c : part) text[size++] = c;
    }
    constexpr std::string_view view() const { return {text.data(), size}; }
};

constexpr std::array<CauseText, real_time_names> real_time_causes(std::string_view base, char sign) {
    std::array<CauseText, real_time_names> causes{};
    for (std::size_t n = 0; n < real_time_names; ++n) {
        CauseText& cause = causes[n];
        cause.add(real_time_cause);
        cause.add(base);
        if (n > 0) {
            cause.add(std::string_view(&sign, 1));
            if (n >= 10) cause.add(std::string_view(&"0123456789"[n / 10], 1));
            cause.add(std::string_view(&"0123456789"[n % 10], 1));
        }
        cause.add(")");
    }
    return causes;
}

constexpr auto counted_from_min = real_time_causes("SIGRTMIN", '+');
constexpr auto counted_from_max = real_time_causes("SIGRTMAX", '-');
// kill -l counts the first this many up from SIGRTMIN.
constexpr int counted_up = 15;

std::string_view real_time_signal_cause(int signal) {
    const int from_min = signal - SIGRTMIN;
    const int from_max = SIGRTMAX - signal;
    if (from_min <= counted_up) return counted_from_min[static_cast<std::size_t>(from_min)].view();
    return counted_from_max[static_cast<std::size_t>(from_max)].view();
}

}  // namespace

std::filesystem::path first_copy_place(const std::filesystem::path& host_file) {
    std::filesystem::path place = host_file;
    // Appends to the file name itself, where / would add a path component; the old extension
    // stays, so notes.txt and notes.doc get different copies.
    place += copy_suffix;
    return place;
}

std::filesystem::path resolved_host_path(const std::filesystem::path& host_file) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(host_file, error), error);
    return error ? host_file : resolved;
}

std::filesystem::path state_copy_place(const std::filesystem::path& state_directory,
                                       const std::filesystem::path& host_file) {
    return state_directory / (name_part(host_file) + "." + hex_digits(path_number(host_file.native())) +
                              std::string(copy_suffix));
}

std::string unfinished_save_prefix(const std::filesystem::path& host_file) {
    return "." + name_part(host_file) + std::string(unfinished_save_mark);
}

std::vector<std::filesystem::path> copies_left_of(const std::filesystem::path& host_file,
                                                  const std::filesystem::path& state_directory) {
    // A copy goes beside the name the document knows; a save's copy beside the file that
    // name leads to.
    const std::filesystem::path resolved = resolved_host_path(host_file);
    NewestOwned copies;
    NewestOwned saves;
    consider_beside(copies, saves, host_file);
    if (resolved != host_file) consider_beside(copies, saves, resolved);
    if (!state_directory.empty()) consider_numbered(copies, state_copy_place(state_directory, resolved));

    std::vector<std::filesystem::path> found;
    for (const std::filesystem::path& newest : {copies.newest(), saves.newest()}) {
        if (!newest.empty()) found.push_back(newest);
    }
    return found;
}

EmergencyCopy copy_of(const HeldDocument& document) {
    EmergencyCopy copy{std::string(document.dos_name), std::vector<std::uint8_t>(file_room(document.held.size())),
                       std::filesystem::path(document.host_file)};
    copy.bytes.resize(document.encoding.encode(document.held, document.encoding.form, copy.bytes));
    return copy;
}

std::vector<std::filesystem::path> emergency_copy_places(const DosFileSystem& dos,
                                                         const std::filesystem::path& working_directory,
                                                         const EmergencyCopy& copy) {
    return emergency_copy_places(dos, working_directory, copy.dos_name, copy.host_file);
}

std::vector<std::filesystem::path> emergency_copy_places(const DosFileSystem& dos,
                                                         const std::filesystem::path& working_directory,
                                                         std::string_view dos_name,
                                                         const std::filesystem::path& host_file) {
    std::vector<std::filesystem::path> places;
    if (!dos_name.empty()) {
        if (!host_file.empty()) {
            places.push_back(first_copy_place(host_file));
        } else if (const auto host = dos.host_path(dos_name)) {
            places.push_back(first_copy_place(*host));
        }
    }
    places.push_back(working_directory / new_document_copy);
    return places;
}

CopyName::CopyName(const std::filesystem::path& place) {
    const std::string& text = place.native();
    base_length_ = text.size();
    text_.assign(text.begin(), text.end());
    // Sized once for the longest number and the NUL, so number() never has to grow the buffer.
    text_.resize(base_length_ + number_room + 1, '\0');
}

void CopyName::number(unsigned number) {
    // Starting from the bare name makes a new number replace the previous one.
    std::size_t end = base_length_;
    if (number > 0) {
        char digits[number_room];
        std::size_t count = 0;
        // The clamp keeps the number to three digits. They come out lowest first, 120 as 0, 2, 1,
        // and are copied back in reverse as ".120".
        for (unsigned rest = number > last_number ? last_number : number; rest > 0; rest /= 10) {
            digits[count++] = static_cast<char>('0' + rest % 10);
        }
        text_[end++] = '.';
        while (count > 0) text_[end++] = digits[--count];
    }
    text_[end] = '\0';
}

bool write_exclusive_copy(CopyName& name, std::span<const std::uint8_t> bytes) {
    for (unsigned number = 0; number <= CopyName::last_number; ++number) {
        name.number(number);
        // O_EXCL: an entry of that name, a dangling link among them, is never opened.
        int fd;
        do {
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, owner_only);
        } while (fd < 0 && errno == EINTR);
        // Only a taken name is worth another number; other errors end the search.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;  // the directory takes no file of that name
        // The umask may have taken more away; the copy is the owner's, to read and write.
        const bool written = ::fchmod(fd, owner_only) == 0 && write_all(fd, bytes);
        // Some file systems cannot flush; the bytes are written all the same.
        if (written) ::fsync(fd);
        // Closes after a failed write too, and counts an error reported by close as a failed copy.
        const bool closed = ::close(fd) == 0;
        if (written && closed) return true;
        ::unlink(name.c_str());
        return false;
    }
    // Reached when the bare name and all 999 numbered ones are taken.
    return false;
}

std::string_view copy_subject(const EmergencyCopy& copy) {
    // The view may point into `copy`, which must outlive it.
    return copy.dos_name.empty() ? copy_report::new_document : std::string_view(copy.dos_name);
}

std::string copy_report_line(std::string_view cause, const EmergencyCopy& copy, const std::filesystem::path& written) {
    std::string line;
    line.append(copy_report::start).append(cause).append(copy_report::changes_to).append(copy_subject(copy));
    if (written.empty()) return line.append(copy_report::not_saved);
    return line.append(copy_report::saved_in).append(written.native());
}

std::string nothing_unsaved_line(std::string_view cause) {
    return std::string(copy_report::start).append(cause).append(copy_report::nothing_unsaved);
}

void write_fully(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string_view session_end_cause(int signal) {
    switch (signal) {
        case 0: return "the terminal's input ended";
        case SIGHUP: return "the terminal hung up (SIGHUP)";
        case SIGTERM: return "terminated (SIGTERM)";
        case SIGQUIT: return "quit (SIGQUIT)";
        case SIGINT: return "interrupted (SIGINT)";
        case SIGSEGV: return "crashed (SIGSEGV)";
        case SIGBUS: return "crashed (SIGBUS)";
        case SIGFPE: return "crashed (SIGFPE)";
        case SIGILL: return "crashed (SIGILL)";
        case SIGABRT: return "crashed (SIGABRT)";
        case SIGSYS: return "crashed (SIGSYS)";
        case SIGTRAP: return "crashed (SIGTRAP)";
        case SIGUSR1: return "ended by a user signal (SIGUSR1)";
        case SIGUSR2: return "ended by a user signal (SIGUSR2)";
        case SIGALRM: return "ended by an alarm (SIGALRM)";
        case SIGVTALRM: return "ended by a timer (SIGVTALRM)";
        case SIGPROF: return "ended by a profiling timer (SIGPROF)";
        case SIGXCPU: return "the processor time limit was reached (SIGXCPU)";
        case SIGPWR: return "the power is failing (SIGPWR)";
        case SIGSTKFLT: return "ended by a stack fault signal (SIGSTKFLT)";
        case SIGIO: return "ended by an input and output signal (SIGIO)";
        default: break;
    }
    if (signal >= SIGRTMIN && signal <= SIGRTMAX && SIGRTMAX - SIGRTMIN < static_cast<int>(real_time_names)) {
        return real_time_signal_cause(signal);
    }
    return "ended by a signal";
}

}  // namespace wup::platform
