// Find first and find next (DOS 4Eh and 4Fh).
#include "platform/dosfs/directory_listing.h"
#include "platform/dosfs/dos_file_system.h"
#include "platform/dosfs/dos_file_system_state.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/dos_path.h"

namespace wup::platform {

using namespace dosfs;

namespace {

// Ordinary files are always found; an entry with the hidden, system or directory bit only
// when the mask holds each of its bits.
bool mask_admits(std::uint8_t entry_attribute, std::uint8_t mask) {
    constexpr std::uint8_t special = attribute::hidden | attribute::system | attribute::directory;
    return (entry_attribute & special & ~mask) == 0;
}

std::optional<FindRecord> record_for(const std::filesystem::path& directory, const DirectoryEntry& entry,
                                     std::uint8_t mask) {
    if (entry.short_name.empty()) return std::nullopt;
    const std::optional<EntryStatus> status = entry_status(directory, entry.host_name);
    // Pipes, sockets and devices are no files: opening one could hang the editor.
    if (!status || status->kind == EntryKind::other || !mask_admits(status->attribute, mask)) return std::nullopt;
    return FindRecord{status->attribute, status->size, entry.short_name};
}

std::vector<FindRecord> matching_records(const ResolvedPath& path, std::uint8_t mask) {
    std::vector<FindRecord> found;
    if (path.names_directory()) {
        // "." and ".." name a directory with no other attribute, so that a name typed as
        // one is taken for a directory.
        if (mask_admits(attribute::directory, mask)) found.push_back({attribute::directory, 0, path.last});
        return found;
    }
    if (!has_wildcards(path.last)) {
        const std::optional<std::string> host_name = path.existing_entry();
        if (!host_name) return found;
        // In a directory that cannot be listed, only a name that is its own 8.3 name is known.
        const DirectoryEntry* listed = path.listing ? path.listing->find_host_name(*host_name) : nullptr;
        const DirectoryEntry entry = listed ? *listed : DirectoryEntry{*host_name, as_short_name(*host_name).value_or("")};
        if (std::optional<FindRecord> record = record_for(path.host_directory, entry, mask)) found.push_back(*record);
        return found;
    }
    if (!path.listing) return found;
    for (const DirectoryEntry& entry : path.listing->entries()) {
        if (!wildcard_matches(path.last, entry.short_name)) continue;
        if (std::optional<FindRecord> record = record_for(path.host_directory, entry, mask)) found.push_back(*record);
    }
    return found;
}

}  // namespace

DosReply<FindRecord> DosFileSystem::find_first(std::string_view pattern, std::uint8_t attribute_mask) {
    search_.reset();
    const DosReply<ResolvedPath> resolved = resolve_dos_path(root_, current_, pattern, *names_);
    if (!resolved.ok()) return {{}, resolved.error};
    std::vector<FindRecord> found = matching_records(resolved.value, attribute_mask);
    if (found.empty()) return {{}, DosError::file_not_found};
    search_ = std::make_unique<Search>(Search{std::move(found), 1});
    return {search_->found.front()};
}

DosReply<FindRecord> DosFileSystem::find_next() {
    if (!search_ || search_->next >= search_->found.size()) return {{}, DosError::no_more_files};
    return {search_->found[search_->next++]};
}

}  // namespace wup::platform
