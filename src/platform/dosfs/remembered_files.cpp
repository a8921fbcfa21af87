// The host files that documents remember, found by their DOS names and written directly.
#include "platform/dosfs/directory_listing.h"
#include "platform/dosfs/dos_file_system.h"
#include "platform/dosfs/dos_file_system_state.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/dos_path.h"
#include "platform/dosfs/name_registry.h"

namespace wup::platform {

using namespace dosfs;

HostFile DosFileSystem::host_file(std::string_view dos_path) const {
    const DosReply<ResolvedPath> resolved = resolve_dos_path(root_, current_, dos_path, *names_);
    if (!resolved.ok() || device_named(resolved.value.last) != DosDevice::none) return {};
    const std::optional<std::string> existing = resolved.value.existing_entry();
    if (!existing) return {};
    const std::optional<EntryStatus> status = entry_status(resolved.value.host_directory, *existing);
    if (!status || status->kind != EntryKind::file) return {};
    const std::filesystem::path path = resolved.value.host_directory / *existing;
    return {path, regular_file_identity(path)};
}

std::optional<FileIdentity> DosFileSystem::identity_now(const HostFile& file) const {
    if (file.empty()) return std::nullopt;
    return regular_file_identity(file.path);
}

DosReply<std::uint16_t> DosFileSystem::create_replacing(const HostFile& file) {
    if (file.empty()) return {0, DosError::path_not_found};
    if (handles_.size() >= max_open_handles) return {0, DosError::too_many_open_files};
    DosReply<std::unique_ptr<DosStream>> stream = create_replacing_file(file.path, state_directory_, free_space_);
    if (!stream.ok()) return {0, stream.error};
    return add_handle(std::make_unique<OpenFile>(std::move(stream.value)));
}

}  // namespace wup::platform
