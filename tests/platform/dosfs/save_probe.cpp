// A save of NOTES.TXT as the editor makes one (create_replacing, the text, CR LF 1Ah, close),
// in a process of its own, for the tests that kill a save at each of its system calls:
//
//     save_probe ROOT STATE_DIRECTORY TEXT [USER GROUP]
//
// With USER and GROUP it first becomes that user. A call of getppid() marks where the save
// begins and another where it has ended. The exit code is 0 when the file was saved, 1 when
// the save failed and 2 when the probe could not run.
#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/dosfs/dos_file_system.h"
#include "platform/text_bytes.h"

namespace {

class NoPrinter final : public wup::platform::PrinterDevice {
public:
    std::uint8_t status() override { return wup::platform::printer_status::ready; }
    bool open() override { return false; }
    bool write(std::span<const std::uint8_t>) override { return false; }
    bool close() override { return true; }
};

bool become(const char* user, const char* group) {
    const auto uid = static_cast<uid_t>(std::strtoul(user, nullptr, 10));
    const auto gid = static_cast<gid_t>(std::strtoul(group, nullptr, 10));
    return setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0 && setresuid(uid, uid, uid) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) return 2;
    if (argc == 6 && !become(argv[4], argv[5])) return 2;
    NoPrinter printer;
    wup::platform::DosFileSystem drive(argv[1], argv[1], printer);
    drive.set_state_directory(argv[2]);
    const std::string_view text = argv[3];
    constexpr std::string_view file_end = "\r\n\x1a";

    getppid();
    const wup::platform::DosReply<std::uint16_t> handle = drive.create_replacing("NOTES.TXT");
    bool saved = handle.ok();
    if (saved) {
        saved = drive.write(handle.value, wup::platform::as_bytes(text)).value == text.size() &&
                drive.write(handle.value, wup::platform::as_bytes(file_end)).value == file_end.size();
        saved = drive.close(handle.value) == wup::platform::DosError::none && saved;
    }
    getppid();
    return saved ? 0 : 1;
}
