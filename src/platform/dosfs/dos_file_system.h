// The DOS file services (interrupt 21h) on the host's files. Drive C: is a host directory;
// every entry is seen under an 8.3 name, upper case; a long host name is also accepted.
// Paths are bytes in code page 437, separated by \ or /. A name once given keeps naming the
// same host entry for as long as this object lives and the entry exists (name_registry.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_types.h"
#include "platform/dosfs/file_identity.h"
#include "platform/printer_device.h"

namespace wup::platform {

namespace dosfs {
class NameRegistry;
}

// The result record of find first and find next (the part of the disk transfer area the
// editor reads).
struct FindRecord {
    std::uint8_t attribute = 0;
    std::uint32_t size = 0;
    std::string name;  // 8.3 form, upper case, at most 12 characters
};

// A host file as a document remembers it: the one it was loaded from or last saved to, so
// that a save under the same name writes that file even when the names of its directory
// have changed meanwhile, and can tell whether another program changed it since. Empty: none.
struct HostFile {
    std::filesystem::path path;
    // The file as it was when the document was loaded from it or saved to it; nothing when
    // that could not be told.
    std::optional<FileIdentity> identity;
    bool empty() const { return path.empty(); }
    friend bool operator==(const HostFile&, const HostFile&) = default;
};

class DosFileSystem {
public:
    static constexpr std::uint8_t drive_c = 2;
    static constexpr int max_open_handles = 20;

    // `drive_c_root` is the host directory seen as C:\. `working_directory` becomes C:'s
    // current directory when it lies inside the root, otherwise the root does.
    DosFileSystem(std::filesystem::path drive_c_root, const std::filesystem::path& working_directory,
                  PrinterDevice& printer);
    ~DosFileSystem();
    DosFileSystem(const DosFileSystem&) = delete;
    DosFileSystem& operator=(const DosFileSystem&) = delete;

    // DOS 19h: 0 = A. Always C.
    std::uint8_t default_drive() const { return drive_c; }

    // DOS 4Eh and 4Fh. The pattern's last component may hold * and ?; it is matched
    // against the 8.3 names. Entries are returned in the order of their host names.
    DosReply<FindRecord> find_first(std::string_view pattern, std::uint8_t attribute_mask);
    DosReply<FindRecord> find_next();

    // DOS 3Ch: empties an existing file (matched as every name is) or makes a new one with
    // the name as given. The handle is open for writing.
    DosReply<std::uint16_t> create(std::string_view path);
    // Like create, for a save: the file takes the new bytes only when every write and the
    // close succeed, and keeps what it was besides its bytes; after a failure the old file is
    // left as it was and close reports it (see create_replacing_file).
    DosReply<std::uint16_t> create_replacing(std::string_view path);
    // DOS 3Dh with an access code (see platform::access).
    DosReply<std::uint16_t> open(std::string_view path, std::uint8_t access_code);
    // DOS 3Fh and 40h: the number of bytes read or written. A short write means a full disk.
    DosReply<std::size_t> read(std::uint16_t handle, std::span<std::uint8_t> into);
    DosReply<std::size_t> write(std::uint16_t handle, std::span<const std::uint8_t> bytes);
    // DOS 3Eh.
    DosError close(std::uint16_t handle);
    // DOS 41h.
    DosError remove(std::string_view path);
    // DOS 42h, method 0: the new position.
    DosReply<std::uint32_t> seek(std::uint16_t handle, std::uint32_t offset);

    // The host path that a DOS path names (the entry itself need not exist, its directory
    // must). Used to hand the host a child program's path.
    std::optional<std::filesystem::path> host_path(std::string_view dos_path) const;
    // The DOS name of an existing host file or directory: relative to C:'s current directory
    // when it lies below it, otherwise from the root (\DIR\FILE.TXT); every component in its
    // 8.3 form. Nothing when the path lies outside drive C:.
    std::optional<std::string> dos_name(const std::filesystem::path& host) const;
    // Whether a host path (relative to the host's working directory) lies inside drive C:,
    // its directories resolved and its last component taken as it is, as dos_name takes it.
    bool on_drive(const std::filesystem::path& host) const;
    // The host directory seen as C:\.
    const std::filesystem::path& root() const { return root_; }

    // --- Remembered host files.
    // The regular file that `dos_path` names now, with its identity; empty when it names none.
    HostFile host_file(std::string_view dos_path) const;
    // The identity of the regular file at the remembered file's path now (a link followed);
    // nothing when none is there.
    std::optional<FileIdentity> identity_now(const HostFile& file) const;
    // As create_replacing, for the remembered file itself, whatever DOS name it has now.
    DosReply<std::uint16_t> create_replacing(const HostFile& file);

    // Where a save keeps its copy of a file whose directory takes none; empty: nowhere else.
    void set_state_directory(std::filesystem::path directory) { state_directory_ = std::move(directory); }
    const std::filesystem::path& state_directory() const { return state_directory_; }

    // Test aid: a disk with this many bytes free; writes beyond it are cut short.
    void set_free_space(std::optional<std::uint64_t> bytes) { free_space_ = bytes; }

private:
    struct OpenFile;
    struct Search;

    static constexpr std::uint16_t first_handle = 5;  // 0 to 4 are DOS's standard handles

    DosReply<std::uint16_t> make_file(std::string_view path, bool replacing);
    std::filesystem::path resolved_host_path(const std::filesystem::path& host) const;
    DosReply<std::uint16_t> add_handle(std::unique_ptr<OpenFile> file);
    OpenFile* file_for(std::uint16_t handle);

    std::filesystem::path root_;
    std::filesystem::path working_directory_;  // the host's, against which relative host paths count
    std::vector<std::string> current_;  // host names of C:'s current directory below the root
    PrinterDevice& printer_;
    std::map<std::uint16_t, std::unique_ptr<OpenFile>> handles_;
    std::unique_ptr<Search> search_;
    std::optional<std::uint64_t> free_space_;
    std::filesystem::path state_directory_;
    // Every lookup, host_path and dos_name too, goes through it and may give names out.
    std::unique_ptr<dosfs::NameRegistry> names_;
};

}  // namespace wup::platform
