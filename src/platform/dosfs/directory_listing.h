// One host directory as DOS sees it: its entries in host name order, each with its 8.3 name,
// and the status (attribute, size) of an entry. The names come from the name registry of the
// DosFileSystem (name_registry.h), which is the only maker of listings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dosfs/file_identity.h"

namespace wup::platform::dosfs {

struct DirectoryEntry {
    std::string host_name;
    std::string short_name;  // empty when the entry could not be given one
};

class DirectoryListing {
public:
    // `entries` in host name order, their short names unique.
    explicit DirectoryListing(std::vector<DirectoryEntry> entries) : entries_(std::move(entries)) {}

    const std::vector<DirectoryEntry>& entries() const { return entries_; }

    // The entry that a DOS name (code page 437) names: the entry whose short name it is
    // exactly (upper case, as it was handed out), else the host name in exactly that case,
    // else the first host name equal to it regardless of case, else the entry whose short
    // name it is in any case. A short name comes first so that it keeps naming its entry
    // when a host entry of that very name appears later. In a fresh listing an 8.3 host
    // name holds its own name, so there the order changes nothing.
    const DirectoryEntry* find(std::string_view dos_name) const;
    const DirectoryEntry* find_host_name(std::string_view host_name) const;

private:
    const DirectoryEntry* find_short_name(std::string_view short_name) const;

    std::vector<DirectoryEntry> entries_;
};

// The names of a directory's entries in byte order, without "." and ".."; nothing when the
// directory cannot be read.
std::optional<std::vector<std::string>> sorted_host_names(const std::filesystem::path& directory);

// Whether `directory` holds `host_name` and no entry that sorts before it and differs from it
// only in the case of its ASCII letters. One pass over the directory, nothing sorted.
bool holds_first_of_its_case(const std::filesystem::path& directory, std::string_view host_name);

enum class EntryKind { file, directory, other };  // other: a device, pipe or socket

struct EntryStatus {
    EntryKind kind = EntryKind::file;
    std::uint8_t attribute = 0;
    std::uint32_t size = 0;  // 0FFFFFFFFh for files of 4 GB and more
};

// Symbolic links are followed; nothing when the entry (or its link's target) is missing.
std::optional<EntryStatus> entry_status(const std::filesystem::path& directory, const std::string& host_name);

// The identity of the regular file at `path`, a link followed; nothing when there is none.
std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path);

}  // namespace wup::platform::dosfs
