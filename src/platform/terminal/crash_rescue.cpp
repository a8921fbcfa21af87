#include "platform/terminal/crash_rescue.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <csignal>
#include <string_view>

#include <unistd.h>

#include "platform/emergency_copy.h"

namespace wup::platform {

namespace {

// A fault raises these at once, blocked or not: they cannot wait for the next key.
constexpr std::array<int, 7> fatal_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

struct ReadyCopy {
    std::string what;
    std::vector<CopyName> places;
    std::vector<std::uint8_t> bytes;
};

}  // namespace

struct CrashRescue::Plan {
    termios modes{};
    bool has_modes = false;
    std::string leaving_bytes;
    volatile sig_atomic_t screen_shown = 0;
    // Two sets of copies: keep() fills the one the handler does not read, then turns to it.
    std::array<std::vector<ReadyCopy>, 2> copies;
    std::atomic<int> current{0};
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
    std::vector<ReadyCopy>& ready = copies[static_cast<std::size_t>(current.load())];
    if (ready.empty()) say({copy_report::start, cause, copy_report::nothing_unsaved, "\n"});
    for (ReadyCopy& copy : ready) {
        say({copy_report::start, cause, copy_report::changes_to, copy.what});
        bool saved = false;
        for (CopyName& place : copy.places) {
            if (write_exclusive_copy(place, copy.bytes)) {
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

void CrashRescue::keep(std::vector<Copy> copies) {
    Plan& plan = *plan_;
    const int next = 1 - plan.current.load();
    std::vector<ReadyCopy>& ready = plan.copies[static_cast<std::size_t>(next)];
    ready.clear();
    for (Copy& copy : copies) {
        ReadyCopy& kept = ready.emplace_back();
        kept.what = std::move(copy.what);
        for (const std::filesystem::path& place : copy.places) kept.places.emplace_back(place);
        kept.bytes = std::move(copy.bytes);
    }
    plan.current.store(next);
}

void CrashRescue::set_screen(const std::string& leaving_bytes, bool shown) {
    Plan& plan = *plan_;
    if (!shown) plan.screen_shown = 0;
    if (plan.leaving_bytes != leaving_bytes) plan.leaving_bytes = leaving_bytes;
    if (shown) plan.screen_shown = 1;
}

}  // namespace wup::platform
