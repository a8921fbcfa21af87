// One host directory as DOS sees it: its entries in host name order, each with its 8.3 name,
// and the status (attribute, size) of an entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wup::platform::dosfs {

struct DirectoryEntry {
    std::string host_name;
    std::string short_name;  // empty when the entry could not be given one
};

class DirectoryListing {
public:
    // Nothing when the directory cannot be read.
    static std::optional<DirectoryListing> read(const std::filesystem::path& directory);

    const std::vector<DirectoryEntry>& entries() const { return entries_; }

    // The entry that a DOS name (code page 437) names: the host name in exactly that case,
    // else the first host name equal to it regardless of case, else the entry whose short
    // name it is.
    const DirectoryEntry* find(std::string_view dos_name) const;
    const DirectoryEntry* find_host_name(std::string_view host_name) const;

private:
    explicit DirectoryListing(std::vector<DirectoryEntry> entries) : entries_(std::move(entries)) {}

    std::vector<DirectoryEntry> entries_;
};

enum class EntryKind { file, directory, other };  // other: a device, pipe or socket

struct EntryStatus {
    EntryKind kind = EntryKind::file;
    std::uint8_t attribute = 0;
    std::uint32_t size = 0;  // 0FFFFFFFFh for files of 4 GB and more
};

// Symbolic links are followed; nothing when the entry (or its link's target) is missing.
std::optional<EntryStatus> entry_status(const std::filesystem::path& directory, const std::string& host_name);

}  // namespace wup::platform::dosfs
