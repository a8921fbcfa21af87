#include "platform/terminal/crash_rescue.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <initializer_list>
#include <csignal>
#include <cstring>
#include <span>
#include <string_view>

#include <unistd.h>

#include "platform/common_ends.h"
#include "platform/emergency_copy.h"

namespace wup::platform {

namespace {

// A fault raises these at once, blocked or not: they cannot wait for the next key.
constexpr std::array<int, 7> fatal_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// A copy made ready at a wait for a key. Its memory stays from one wait to the next: the
// text is copied over the last one's, and the places are made again only when they change.
// The text lies in two parts, its first `front` bytes at the start of `room` and its last
// `back` bytes at the end, with the free room between them where the last change was: the
// next change near it moves only the bytes between the two places, not the text after it.
struct ReadyCopy {
    std::string what;
    std::vector<std::filesystem::path> place_paths;
    std::vector<CopyName> places;
    std::vector<std::uint8_t> room;
    std::size_t front = 0;
    std::size_t back = 0;
    FileEncoding encoding;

    std::span<const std::uint8_t> first_part() const { return std::span(room).first(front); }
    std::span<const std::uint8_t> last_part() const { return std::span(room).last(back); }
    // Puts the two parts together at the start of the room: the crash does it, once.
    std::span<const std::uint8_t> joined() {
        if (back > 0) std::memmove(room.data() + front, room.data() + room.size() - back, back);
        return std::span(room).first(front + back);
    }
};

// Makes `kept` hold `text`, writing only what differs: what both begin with and what both
// end with stay, and only the part between is copied, into the free room. A key changes a
// few bytes near the last change, so the copy made at each wait moves and writes a few
// bytes, not the document.
void copy_changes(ReadyCopy& kept, std::span<const std::uint8_t> text) {
    if (kept.room.size() < text.size()) {
        // More room, with the two parts at its ends as before.
        std::vector<std::uint8_t> room(text.size() + text.size() / 2 + 4096);
        std::copy(kept.room.begin(), kept.room.begin() + static_cast<std::ptrdiff_t>(kept.front), room.begin());
        std::copy(kept.room.end() - static_cast<std::ptrdiff_t>(kept.back), kept.room.end(),
                  room.end() - static_cast<std::ptrdiff_t>(kept.back));
        kept.room.swap(room);
    }
    const std::size_t old_size = kept.front + kept.back;
    const std::span<const std::uint8_t> first = kept.first_part();
    const std::span<const std::uint8_t> last = kept.last_part();
    // What both begin with: through the first part, and on into the last one.
    std::size_t prefix = common_prefix(first, text);
    if (prefix == kept.front) prefix += common_prefix(last, text.subspan(prefix));
    // What both end with after that: through the last part, and on into the first one.
    const std::size_t limit = std::min(old_size, text.size()) - prefix;
    std::size_t suffix = common_suffix(last.last(std::min(kept.back, limit)), text.subspan(prefix));
    if (suffix == kept.back && suffix < limit) {
        suffix += common_suffix(first.subspan(prefix), text.subspan(prefix, text.size() - prefix - suffix));
    }

    std::uint8_t* const room = kept.room.data();
    const std::size_t end = kept.room.size();
    if (prefix > kept.front) {
        // The start of the last part joins the first one.
        std::memmove(room + kept.front, room + end - kept.back, prefix - kept.front);
    } else if (suffix > kept.back) {
        // The end of the first part joins the last one.
        std::memmove(room + end - suffix, room + old_size - suffix, suffix - kept.back);
    }
    const std::size_t middle = text.size() - prefix - suffix;
    if (middle > 0) std::memcpy(room + prefix, text.data() + prefix, middle);
    kept.front = text.size() - suffix;
    kept.back = suffix;
}

}  // namespace

struct CrashRescue::Plan {
    termios modes{};
    bool has_modes = false;
    std::string leaving_bytes;
    volatile sig_atomic_t screen_shown = 0;
    // Two sets of copies: keep() fills the one the handler does not read, then turns to it.
    std::array<std::vector<ReadyCopy>, 2> copies;
    std::array<std::size_t, 2> copy_counts{};
    std::atomic<int> current{0};
    // Where the crash writes a copy's file bytes, one for each set: room for its largest copy.
    std::array<std::vector<std::uint8_t>, 2> file_bytes;
    std::array<struct sigaction, fatal_signals.size()> previous{};

    void run(int signal);
};

namespace {

// A signal handler has nothing but globals to go by: this is the plan of the rescue that is
// armed, set and cleared by CrashRescue and taken (once) by the handler.
std::atomic<CrashRescue::Plan*> armed_plan{nullptr};

void say(std::initializer_list<std::string_view> parts) {
    for (const std::string_view part : parts) write_fully(STDERR_FILENO, part);
}

// After the rescue the program ends with code 1, as after every end it did not choose. A
// crash without a rescue armed (or one inside the rescue itself) takes the default action:
// SA_RESETHAND has put it back, and SA_NODEFER lets it act at once.
extern "C" void on_fatal_signal(int signal) {
    if (CrashRescue::Plan* const plan = armed_plan.exchange(nullptr)) {
        plan->run(signal);
        ::_exit(1);
    }
    ::raise(signal);
}

}  // namespace

void CrashRescue::Plan::run(int signal) {
    if (screen_shown) write_fully(STDOUT_FILENO, leaving_bytes);
    if (has_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    const std::string_view cause = session_end_cause(signal);
    const auto slot = static_cast<std::size_t>(current.load());
    const std::span<ReadyCopy> ready = std::span(copies[slot]).first(copy_counts[slot]);
    if (ready.empty()) say({copy_report::start, cause, copy_report::nothing_unsaved, "\n"});
    for (ReadyCopy& copy : ready) {
        say({copy_report::start, cause, copy_report::changes_to, copy.what});
        const std::span<const std::uint8_t> held = copy.joined();
        const std::span<std::uint8_t> room = std::span(file_bytes[slot]).first(file_room(held.size()));
        const std::span<const std::uint8_t> bytes = room.first(copy.encoding.encode(held, copy.encoding.form, room));
        bool saved = false;
        for (CopyName& place : copy.places) {
            if (write_exclusive_copy(place, bytes)) {
                say({copy_report::saved_in, place.c_str(), "\n"});
                saved = true;
                break;
            }
        }
        if (!saved) say({copy_report::not_saved, "\n"});
    }
}

CrashRescue::CrashRescue(const termios* tty_modes) : plan_(std::make_unique<Plan>()) {
    if (tty_modes != nullptr) {
        plan_->modes = *tty_modes;
        plan_->has_modes = true;
    }
    Plan* expected = nullptr;
    if (!armed_plan.compare_exchange_strong(expected, plan_.get())) return;
    armed_ = true;
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < fatal_signals.size(); ++i) ::sigaction(fatal_signals[i], &action, &plan_->previous[i]);
}

CrashRescue::~CrashRescue() {
    if (!armed_) return;
    for (std::size_t i = 0; i < fatal_signals.size(); ++i) ::sigaction(fatal_signals[i], &plan_->previous[i], nullptr);
    Plan* expected = plan_.get();
    armed_plan.compare_exchange_strong(expected, nullptr);
}

void CrashRescue::keep(const std::vector<Copy>& copies) {
    start_copies();
    for (const Copy& copy : copies) add_copy(copy);
    make_copies_current();
}

void CrashRescue::start_copies() {
    Plan& plan = *plan_;
    plan.copy_counts[static_cast<std::size_t>(1 - plan.current.load())] = 0;
}

void CrashRescue::add_copy(const Copy& copy) { add_copy(copy.what, copy.places, copy.held, copy.encoding); }

void CrashRescue::add_copy(std::string_view what, std::span<const std::filesystem::path> places,
                           std::span<const std::uint8_t> held, FileEncoding encoding) {
    Plan& plan = *plan_;
    const auto next = static_cast<std::size_t>(1 - plan.current.load());
    std::vector<ReadyCopy>& ready = plan.copies[next];
    std::size_t& count = plan.copy_counts[next];
    if (ready.size() <= count) ready.resize(count + 1);
    ReadyCopy& kept = ready[count++];
    if (kept.what != what) kept.what = what;
    // The places are compared as the system spells them: the same spelling is the same place.
    if (!std::ranges::equal(kept.place_paths, places, {}, &std::filesystem::path::native,
                            &std::filesystem::path::native)) {
        kept.places.clear();
        for (const std::filesystem::path& place : places) kept.places.emplace_back(place);
        kept.place_paths.assign(places.begin(), places.end());
    }
    copy_changes(kept, held);
    kept.encoding = encoding;
    std::vector<std::uint8_t>& file_bytes = plan.file_bytes[next];
    if (file_bytes.size() < file_room(held.size())) file_bytes.resize(file_room(held.size()));
}

void CrashRescue::make_copies_current() {
    Plan& plan = *plan_;
    plan.current.store(1 - plan.current.load());
}

void CrashRescue::set_screen(const std::string& leaving_bytes, bool shown) {
    Plan& plan = *plan_;
    if (!shown) plan.screen_shown = 0;
    if (plan.leaving_bytes != leaving_bytes) plan.leaving_bytes = leaving_bytes;
    if (shown) plan.screen_shown = 1;
}

}  // namespace wup::platform
