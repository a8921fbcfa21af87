/*
 * Answers DOS file calls on a host directory that stands for the drive's root. A DOS path is
 * resolved from root_ and current_, then treated as a device, a directory or a host entry.
 * Creating and opening end in a stream that add_handle puts under a number, and reading, writing,
 * seeking and closing find it again by that number. The other way round, dos_name turns a host
 * path into a DOS path, relative to current_ where it can. Both directions take their names from
 * the one registry in names_.
 */
#include "platform/dosfs/dos_file_system.h"

#include <unistd.h>

#include <cerrno>

#include "platform/dosfs/directory_listing.h"
#include "platform/dosfs/dos_file_system_state.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/dos_path.h"
#include "platform/dosfs/host_names.h"
#include "platform/dosfs/name_registry.h"

namespace wup::platform {

using namespace dosfs;

namespace {

// canonical fails when the path does not exist; the fallback removes dots from the text alone and
// follows no links. If even that fails, the path stays as given.
std::filesystem::path canonical_or_absolute(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (!error) return canonical;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal();
}

// The host names that lead from `root` to `path`, when `path` lies inside it.
std::optional<std::vector<std::string>> names_below(const std::filesystem::path& root,
                                                    const std::filesystem::path& path) {
    auto at = path.begin();
    for (const std::filesystem::path& part : root) {
        // A root written with a slash at its end has an empty last part, which must not be
        // compared. Comparing part by part keeps `/srv/c2` from counting as inside `/srv/c`.
        if (part.empty()) continue;
        if (at == path.end() || *at != part) return std::nullopt;
        ++at;
    }
    // For the root itself the list is empty, which differs from nothing: callers test for a value,
    // not for names.
    std::vector<std::string> names;
    for (; at != path.end(); ++at) {
        if (!at->empty()) names.push_back(at->string());
    }
    return names;
}

std::string joined(std::span<const std::string> names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += '\\';
        text += name;
    }
    return text;
}

// The 0 only fills the value; the error is what callers must look at.
DosReply<std::uint16_t> failed(DosError error) { return {0, error}; }

}  // namespace

DosFileSystem::DosFileSystem(std::filesystem::path drive_c_root, const std::filesystem::path& working_directory,
                             PrinterDevice& printer)
    : root_(canonical_or_absolute(drive_c_root)), printer_(printer), names_(std::make_unique<NameRegistry>()) {
    // Both paths must be in the same resolved form, or names_below would miss a directory reached
    // through a link. With root `/srv/c` and working directory `/srv/c/LETTERS`, current_ becomes
    // {"LETTERS"}; outside the root it is left as it began.
    working_directory_ = working_directory.empty() ? root_ : canonical_or_absolute(working_directory);
    if (std::optional<std::vector<std::string>> below = names_below(root_, working_directory_)) current_ = *below;
}

// Handles still open when the machine goes away are closed; a save that was never closed
// leaves the old file as it was.
DosFileSystem::~DosFileSystem() = default;

DosReply<std::uint16_t> DosFileSystem::create(std::string_view path) { return make_file(path, false); }

DosReply<std::uint16_t> DosFileSystem::create_replacing(std::string_view path) { return make_file(path, true); }

DosReply<std::uint16_t> DosFileSystem::make_file(std::string_view path, bool replacing) {
    // Checked before a stream is made, so that a full handle table cannot leave behind a new file
    // that nobody has a handle to.
    if (handles_.size() >= max_open_handles) return failed(DosError::too_many_open_files);
    const DosReply<ResolvedPath> resolved = resolve_dos_path(root_, current_, path, *names_);
    if (!resolved.ok()) return failed(resolved.error);
    const ResolvedPath& target = resolved.value;
    if (target.names_directory()) return failed(DosError::access_denied);
    if (!is_valid_new_name(target.last)) return failed(DosError::path_not_found);

    // Devices are sorted out before the directory is searched, so a device name never creates a
    // host file.
    switch (device_named(target.last)) {
        case DosDevice::printer: {
            DosReply<std::unique_ptr<DosStream>> printer = open_printer(printer_, false);
            if (!printer.ok()) return failed(printer.error);
            return add_handle(std::make_unique<OpenFile>(std::move(printer.value)));
        }
        case DosDevice::nul: return add_handle(std::make_unique<OpenFile>(open_nul()));
        case DosDevice::none: break;
    }

    std::filesystem::path host;
    if (const std::optional<std::string> existing = target.existing_entry()) {
        // An entry without a status, such as a link whose target is missing, is not refused here;
        // the creation decides.
        const std::optional<EntryStatus> status = entry_status(target.host_directory, *existing);
        if (status && status->kind != EntryKind::file) return failed(DosError::access_denied);
        host = target.host_directory / *existing;
    } else {
        // The registry and the path get the same converted string, so the name registered is the
        // name created.
        const std::string host_name = host_name_from_dos(target.last);
        names_->name_entry(target.host_directory, host_name);
        host = target.host_directory / host_name;
    }
    DosReply<std::unique_ptr<DosStream>> stream =
        replacing ? create_replacing_file(host, state_directory_, free_space_) : create_host_file(host, free_space_);
    if (!stream.ok()) return failed(stream.error);
    return add_handle(std::make_unique<OpenFile>(std::move(stream.value)));
}

DosReply<std::uint16_t> DosFileSystem::open(std::string_view path, std::uint8_t access_code) {
    constexpr std::uint8_t access_bits = 0x07;
    // The sharing bits drop out: 20h becomes 0, read only, and 23h becomes 3, which is refused.
    const std::uint8_t access = access_code & access_bits;
    if (access > access::read_write) return failed(DosError::invalid_access_code);
    if (handles_.size() >= max_open_handles) return failed(DosError::too_many_open_files);
    const DosReply<ResolvedPath> resolved = resolve_dos_path(root_, current_, path, *names_);
    if (!resolved.ok()) return failed(resolved.error);
    const ResolvedPath& target = resolved.value;
    if (target.names_directory()) return failed(DosError::access_denied);
    if (target.last.empty()) return failed(DosError::path_not_found);

    switch (device_named(target.last)) {
        case DosDevice::printer: {
            // The printer opens only for writing or for both; the flag passed on is true only for
            // both.
            if (access == access::read_only) return failed(DosError::access_denied);
            DosReply<std::unique_ptr<DosStream>> printer = open_printer(printer_, access == access::read_write);
            if (!printer.ok()) return failed(printer.error);
            return add_handle(std::make_unique<OpenFile>(std::move(printer.value)));
        }
        case DosDevice::nul: return add_handle(std::make_unique<OpenFile>(open_nul()));
        case DosDevice::none: break;
    }

    const std::optional<std::string> existing = target.existing_entry();
    if (!existing) return failed(DosError::file_not_found);
    const std::optional<EntryStatus> status = entry_status(target.host_directory, *existing);
    if (!status) return failed(DosError::file_not_found);
    // Only directories are refused, while make_file also refuses devices, pipes and sockets.
    if (status->kind == EntryKind::directory) return failed(DosError::access_denied);
    const HostAccess host_access = access == access::read_only    ? HostAccess::read
                                   : access == access::write_only ? HostAccess::write
                                                                  : HostAccess::read_write;
    DosReply<std::unique_ptr<DosStream>> stream = open_host_file(target.host_directory / *existing, host_access, free_space_);
    if (!stream.ok()) return failed(stream.error);
    return add_handle(std::make_unique<OpenFile>(std::move(stream.value)));
}

DosReply<std::size_t> DosFileSystem::read(std::uint16_t handle, std::span<std::uint8_t> into) {
    // The pointer holds only until the handle is closed, as closing destroys the OpenFile.
    OpenFile* file = file_for(handle);
    if (!file) return {0, DosError::invalid_handle};
    return file->stream->read(into);
}

DosReply<std::size_t> DosFileSystem::write(std::uint16_t handle, std::span<const std::uint8_t> bytes) {
    OpenFile* file = file_for(handle);
    if (!file) return {0, DosError::invalid_handle};
    return file->stream->write(bytes);
}

DosReply<std::uint32_t> DosFileSystem::seek(std::uint16_t handle, std::uint32_t offset) {
    OpenFile* file = file_for(handle);
    if (!file) return {0, DosError::invalid_handle};
    return file->stream->seek(offset);
}

DosError DosFileSystem::close(std::uint16_t handle) {
    const auto at = handles_.find(handle);
    if (at == handles_.end()) return DosError::invalid_handle;
    // The error is taken before the entry is erased, which destroys the stream. The handle is
    // given up even when closing fails, so a second close reports invalid_handle.
    const DosError error = at->second->stream->close();
    handles_.erase(at);
    return error;
}

DosError DosFileSystem::remove(std::string_view path) {
    const DosReply<ResolvedPath> resolved = resolve_dos_path(root_, current_, path, *names_);
    if (!resolved.ok()) return resolved.error;
    const ResolvedPath& target = resolved.value;
    if (target.names_directory() || device_named(target.last) != DosDevice::none) return DosError::access_denied;
    if (target.last.empty()) return DosError::path_not_found;
    // A pattern deletes nothing, not even an entry that it would match.
    if (has_wildcards(target.last)) return DosError::file_not_found;
    const std::optional<std::string> existing = target.existing_entry();
    if (!existing) return DosError::file_not_found;
    if (const std::optional<EntryStatus> status = entry_status(target.host_directory, *existing)) {
        if (status->kind == EntryKind::directory) return DosError::access_denied;
        // Needed because unlink asks for write permission on the directory, not on the file:
        // without this check a read-only file would be deleted.
        if (status->attribute & attribute::read_only) return DosError::access_denied;
    }
    const std::filesystem::path host = target.host_directory / *existing;
    // The entry may have gone since it was looked up; every other failure is reported as access
    // denied.
    if (::unlink(host.c_str()) != 0) return errno == ENOENT ? DosError::file_not_found : DosError::access_denied;
    return DosError::none;
}

std::optional<std::filesystem::path> DosFileSystem::host_path(std::string_view dos_path) const {
    const DosReply<ResolvedPath> resolved = resolve_dos_path(root_, current_, dos_path, *names_);
    if (!resolved.ok()) return std::nullopt;
    const ResolvedPath& target = resolved.value;
    if (target.names_directory()) return host_path_below(root_, target.named_directory());
    if (target.last.empty()) return target.host_directory;
    if (const std::optional<std::string> existing = target.existing_entry()) return target.host_directory / *existing;
    // The file need not exist: this is the path that make_file would use for a new one, but here
    // nothing is created or registered.
    return target.host_directory / host_name_from_dos(target.last);
}

// The directories are resolved; the last component keeps its own name, so a link in drive
// C: is named as the link even when it points elsewhere. Empty when a directory is missing.
std::filesystem::path DosFileSystem::resolved_host_path(const std::filesystem::path& host) const {
    const std::filesystem::path path = host.is_absolute() ? host : working_directory_ / host;
    const std::filesystem::path name = path.filename();
    std::error_code error;
    // A path ending in a slash or dots has no name of its own to keep, so all of it is resolved.
    // Otherwise only the parent must exist. A failed canonical leaves an empty path with the name
    // appended, hence the test of `error` before the result is used.
    std::filesystem::path full = (name.empty() || name == "." || name == "..")
                                     ? std::filesystem::canonical(path, error)
                                     : std::filesystem::canonical(path.parent_path(), error) / name;
    if (error) return {};
    return full;
}

bool DosFileSystem::on_drive(const std::filesystem::path& host) const {
    const std::filesystem::path full = resolved_host_path(host.empty() ? working_directory_ : host);
    // The root itself counts as on the drive, and the last component need not exist.
    return !full.empty() && names_below(root_, full).has_value();
}

std::optional<std::string> DosFileSystem::dos_name(const std::filesystem::path& host) const {
    if (host.empty()) return std::nullopt;
    const std::filesystem::path full = resolved_host_path(host);
    std::error_code error;
    // exists follows links, so a link to a missing target gets no DOS name, although on_drive may
    // accept it.
    if (full.empty() || !std::filesystem::exists(full, error)) return std::nullopt;
    const std::optional<std::vector<std::string>> names = names_below(root_, full);
    if (!names) return std::nullopt;

    std::vector<std::string> short_names;
    std::vector<std::string> directory;
    for (const std::string& host_name : *names) {
        // Each name is looked up in its own parent: `directory` holds the names before it and
        // grows only after the lookup.
        std::optional<std::string> short_name = names_->name_of(host_path_below(root_, directory), host_name);
        if (!short_name) return std::nullopt;
        short_names.push_back(std::move(*short_name));
        directory.push_back(host_name);
    }
    // The size test comes first, as std::equal would otherwise read past the end of the shorter
    // list. Host names are compared here, not short ones.
    const bool below_current = names->size() >= current_.size() &&
                               std::equal(current_.begin(), current_.end(), names->begin());
    if (!below_current) return "\\" + joined(short_names);
    // Without this case the current directory would give an empty text. With current_ {"DOCS"} and
    // names that are their own short names, `DOCS` gives `.`, `DOCS\A.TXT` gives `A.TXT`, and
    // `MAIL\B.TXT` gives `\MAIL\B.TXT`.
    if (names->size() == current_.size()) return ".";
    return joined(std::span(short_names).subspan(current_.size()));
}

DosReply<std::uint16_t> DosFileSystem::add_handle(std::unique_ptr<OpenFile> file) {
    // The lowest free number is taken, so a closed handle's number is soon used again, and a stale
    // copy of it may then reach another file.
    for (std::uint16_t handle = first_handle; handle < first_handle + max_open_handles; ++handle) {
        if (!handles_.contains(handle)) {
            handles_.emplace(handle, std::move(file));
            return {handle};
        }
    }
    return failed(DosError::too_many_open_files);
}

DosFileSystem::OpenFile* DosFileSystem::file_for(std::uint16_t handle) {
    const auto at = handles_.find(handle);
    return at == handles_.end() ? nullptr : at->second.get();
}

}  // namespace wup::platform
