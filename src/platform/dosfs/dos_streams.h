// What a DOS file handle leads to: a host file, a save that replaces a file when it is
// closed, the printer, or NUL.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/dos_types.h"
#include "platform/printer_device.h"

namespace wup::platform::dosfs {

class DosStream {
public:
    virtual ~DosStream() = default;
    virtual DosReply<std::size_t> read(std::span<std::uint8_t> into) = 0;
    // A count below the size of `bytes` means a full disk.
    virtual DosReply<std::size_t> write(std::span<const std::uint8_t> bytes) = 0;
    virtual DosReply<std::uint32_t> seek(std::uint32_t offset) = 0;
    // Called at most once. A stream destroyed without it gives back what it holds, and a
    // replacing file then leaves the old file alone.
    virtual DosError close() = 0;
};

// The free bytes of a disk that a test made small; nothing for the host's own free space.
// Every write to a file on the disk uses some of it up.
using FreeSpace = std::optional<std::uint64_t>;

enum class HostAccess { read, write, read_write };

// An existing regular file; anything else (a directory, a device, a pipe) is access_denied.
DosReply<std::unique_ptr<DosStream>> open_host_file(const std::filesystem::path& path, HostAccess access,
                                                    FreeSpace& free_space);
// An existing file emptied, or a new one, for writing.
DosReply<std::unique_ptr<DosStream>> create_host_file(const std::filesystem::path& path, FreeSpace& free_space);
// A save of `path` (of its target when `path` is a symbolic link), for writing. The file
// takes the text on a close that follows only successful writes; after any failure, and
// when the stream is never closed, the old file is left byte for byte as it was and nothing
// is left beside it. The saved file keeps the old one's owner, group, permission bits,
// extended attributes (ACLs among them) and hard links: the text goes to a hidden file
// beside it, made readable by its owner only, that is renamed over it when it can take all
// of these; otherwise the old file is rewritten in place, its old bytes kept in memory to
// put back. A brand-new file gets mode 0666 less the umask. An old file rewritten in place
// must be readable and at most `most_bytes_rewritten_in_place` long, else access_denied; it
// is touched only at the close, after a copy of the new text has gone to disk beside it (or
// into `state_directory` when its directory takes none), and that copy is removed once the
// file holds the text. Without a place for the copy the close fails, the file untouched.
DosReply<std::unique_ptr<DosStream>> create_replacing_file(const std::filesystem::path& path,
                                                           const std::filesystem::path& state_directory,
                                                           FreeSpace& free_space);
// The same save of `target`, a name whose symbolic links were followed already (see
// followable_target): a link found there now has been put in the file's place since, and
// is not followed; the save is refused.
DosReply<std::unique_ptr<DosStream>> create_replacing_resolved_file(const std::filesystem::path& target,
                                                                    const std::filesystem::path& state_directory,
                                                                    FreeSpace& free_space);
// Far more than the editor's own files; a larger file is refused rather than put at risk.
constexpr std::uint64_t most_bytes_rewritten_in_place = 16 * 1024 * 1024;
// One print job: the printer is opened now and closed with the stream.
DosReply<std::unique_ptr<DosStream>> open_printer(PrinterDevice& printer, bool readable);
std::unique_ptr<DosStream> open_nul();

}  // namespace wup::platform::dosfs
