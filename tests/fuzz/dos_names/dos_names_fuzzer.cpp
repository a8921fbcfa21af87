// DOS names over arbitrary bytes: paths resolved on a small directory tree, 8.3 names made
// for any set of host names, and a directory of the fuzzer's own names read back. Resolving
// must never throw, must stay below the root and give the same answer twice; every name
// must get a short name that is a valid 8.3 name, unique in its directory, the same each
// time, and that leads back to the entry it belongs to.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/dosfs/directory_listing.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/dos_path.h"
#include "platform/dosfs/name_registry.h"
#include "platform/dosfs/short_names.h"
#include "support/temporary_drive.h"

namespace wup::fuzz {
namespace {

namespace fs = std::filesystem;
using namespace platform::dosfs;
using platform::DosError;
using platform::DosReply;

// The fuzzer's bytes choose one of three checks and then feed it. One resolves text as a path on a
// fixed tree that is built once and kept for later runs; one passes a list of names straight to
// short_names_for, without touching the disk; one creates entries on a fresh temporary drive and
// reads them back through a NameRegistry. The last two share split and require_short_names. Each
// check draws its choices before it takes the remaining bytes, since nothing is left to draw
// afterwards.
void make_file(const fs::path& path) { std::ofstream(path, std::ios::binary) << "x"; }

// Host names of every kind: 8.3 names, long ones, two that differ only in case, UTF-8,
// bytes that are not UTF-8, dots and blanks, and symbolic links: to a directory, to the
// directory itself (a loop) and to nothing.
class Tree {
public:
    Tree() : drive_("fuzz-tree") {
        const fs::path& root = drive_.path();
        fs::create_directories(root / "DOCS" / "SUB" / "DEEP");
        fs::create_directories(root / "My Documents" / "Old Letters");
        fs::create_directories(root / "a");
        fs::create_directories(root / "A");
        fs::create_directories(root /
                               "bad\xff\xfe"
                               "name");
        // The literal is split because a hex escape takes in every hex digit after it, and the b
        // of "ber" is one.
        fs::create_directories(root /
                               "\xc3\xbc"
                               "ber");
        for (const char* file :
             {"DOCS/readme.txt", "DOCS/Long File Name.text", "DOCS/long file name.TEXT", "DOCS/SUB/x.y.z",
              "DOCS/SUB/DEEP/.hidden", "My Documents/a.b", "a/trail.", "A/ lead", "notes.txt", "NOTES.TXT",
              "\xc3\xa9t\xc3\xa9"
              ".txt"}) {
            make_file(root / file);
        }
        // Link targets are relative to the directory holding the link, so they stay inside the
        // drive wherever it is created.
        fs::create_directory_symlink("DOCS", root / "link");
        fs::create_directory_symlink(".", root / "loop");
        fs::create_symlink("nowhere", root / "dangling");
    }

    const fs::path& root() const { return drive_.path(); }

private:
    test_support::TemporaryDrive drive_;
};

// The tree is built on the first call and reused. The checks on it only read, so one input cannot
// change what the next one sees.
const Tree& tree() {
    static const Tree made;
    return made;
}

// The last component as the path gives it: after the drive and the last separator, up to a NUL.
std::string_view last_component(std::string_view text) {
    // The NUL cut comes first, so that a separator behind the NUL does not count: "C:DOCS\a.b",
    // NUL, "\z" gives "a.b". A text ending in a separator gives an empty component, as does "C:"
    // alone.
    text = text.substr(0, text.find('\0'));
    if (text.size() >= 2 && text[1] == ':') text.remove_prefix(2);
    const std::size_t separator = text.find_last_of("\\/");
    return separator == std::string_view::npos ? text : text.substr(separator + 1);
}

// Values are compared even when both replies are errors, so a failed resolution must be repeatable
// too. Of the listing only its presence is compared, not its entries.
bool same(const DosReply<ResolvedPath>& a, const DosReply<ResolvedPath>& b) {
    return a.error == b.error && a.value.directory == b.value.directory && a.value.last == b.value.last &&
           a.value.host_directory == b.value.host_directory &&
           a.value.listing.has_value() == b.value.listing.has_value();
}

void resolve_on_the_tree(FuzzedDataProvider& input) {
    // The empty list is the root. The last one passes through the symbolic link "loop", so
    // relative paths also start behind a link.
    static const std::vector<std::string> currents[] = {{}, {"DOCS"}, {"My Documents"}, {"DOCS", "SUB"}, {"loop", "a"}};
    const std::vector<std::string>& current =
        currents[input.ConsumeIntegralInRange<std::size_t>(0, std::size(currents) - 1)];
    const std::string text = input.ConsumeRemainingBytesAsString();
    const fs::path& root = tree().root();
    const std::string what = "resolving " + printable(text);

    // One registry serves both resolutions and the listings further down, so the second answer is
    // also tested against whatever the first left in it.
    NameRegistry names;
    const DosReply<ResolvedPath> resolved = resolve_dos_path(root, current, text, names);
    require(same(resolved, resolve_dos_path(root, current, text, names)), what + ": a second time, another answer");
    // An error is a legitimate answer for arbitrary text; the checks below concern only paths that
    // resolved.
    if (!resolved.ok()) return;
    const ResolvedPath& path = resolved.value;
    require(path.last == last_component(text), what + ": the last component is " + printable(path.last));
    require(path.host_directory == host_path_below(root, path.directory), what + ": the host directory is elsewhere");
    fs::path below = root;
    for (const std::string& name : path.directory) {
        // This must precede the append below: a name starting with '/' would replace the whole
        // path instead of extending it.
        require(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos,
                what + ": the host name " + printable(name) + " leaves its directory");
        below /= name;
        std::error_code error;
        // The error_code overload returns false instead of throwing. Links are followed, so "link"
        // and "loop" count as directories.
        require(fs::is_directory(below, error), what + ": " + printable(name) + " is no directory");
    }
    if (path.listing && !path.names_directory()) {
        if (const auto entry = path.existing_entry()) {
            require(path.listing->find_host_name(*entry) != nullptr, what + ": the entry found is not listed");
        }
    }

    // The same place by the short names that a directory listing shows.
    std::string by_short_names = "C:";
    fs::path parent = root;
    for (const std::string& name : path.directory) {
        const auto listing = names.list(parent);
        require(listing.has_value(), what + ": a directory on the way cannot be listed");
        const DirectoryEntry* entry = listing->find_host_name(name);
        require(entry && !entry->short_name.empty(), what + ": " + printable(name) + " has no short name");
        by_short_names += "\\" + entry->short_name;
        // The walk goes on by host name, because the file system does not know the short one.
        parent /= name;
    }
    by_short_names += "\\" + path.last;
    const DosReply<ResolvedPath> again = resolve_dos_path(root, {}, by_short_names, names);
    require(again.ok() && again.value.directory == path.directory,
            what + ": by its short names " + printable(by_short_names) + " it leads elsewhere");
}

// Empty parts are kept between separators but not after a final one: "a//b" gives "a", "", "b",
// while "a/" gives only "a". Whatever follows the first `most` parts is dropped.
std::vector<std::string> split(std::string_view bytes, std::string_view separators, std::size_t most) {
    std::vector<std::string> parts;
    while (!bytes.empty() && parts.size() < most) {
        const std::size_t end = std::min(bytes.find_first_of(separators), bytes.size());
        parts.emplace_back(bytes.substr(0, end));
        // Both limits matter: without a separator `end` is already the size, and removing more
        // than the view holds is undefined.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return parts;
}

// Short names for the names of one directory, sorted and without duplicates.
void require_short_names(const std::vector<std::string>& host_names, const std::vector<std::string>& short_names,
                         const std::string& what) {
    // The loop indexes both vectors with the same i, so the sizes must be checked first.
    require(short_names.size() == host_names.size(), what + ": not one short name for each name");
    std::set<std::string> seen;
    std::set<std::string> claimed;
    for (std::size_t i = 0; i < host_names.size(); ++i) {
        const std::string& name = short_names[i];
        const std::string entry = what + ": " + printable(host_names[i]) + " as " + printable(name);
        // A name is left without one only when millions of aliases share its stem.
        require(as_short_name(name) == name, entry + ", no 8.3 name in upper case");
        require(seen.insert(name).second, entry + ", which an earlier name has");
        // An 8.3 name keeps its own, unless an earlier one differs from it only in case.
        const std::optional<std::string> own = as_short_name(host_names[i]);
        // Sorting puts "NOTES.TXT" before "notes.txt". The first claims NOTES.TXT and must keep
        // it; the second has the same 8.3 form, its insert fails, and it must get a different
        // name. A name with no 8.3 form claims nothing.
        const bool keeps_own = own && claimed.insert(*own).second;
        require(keeps_own == (own && name == *own), entry + (keeps_own ? ", not its own" : ", though another's"));
    }
}

void short_names_of_any_names(FuzzedDataProvider& input) {
    // The explicit length is needed: built from the literal alone, the view would end at the NUL
    // and be empty.
    std::vector<std::string> names = split(input.ConsumeRemainingBytesAsString(), std::string_view("\0", 1), 64);
    std::erase(names, std::string());
    // unique drops only neighbouring duplicates, and require_short_names relies on this order to
    // decide who claims a name first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string what = "short names of";
    for (const std::string& name : names) what += " " + printable(name);

    const std::vector<std::string> short_names = short_names_for(names);
    require(short_names == short_names_for(names), what + ": a second time, other names");
    require_short_names(names, short_names, what);
}

void directory_of_any_names(FuzzedDataProvider& input) {
    const bool directories = input.ConsumeBool();
    const std::vector<std::string> wanted =
        split(input.ConsumeRemainingBytesAsString(), std::string_view("/\0", 2), 12);
    test_support::TemporaryDrive drive("fuzz-names");
    std::vector<std::string> made;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::string& name = wanted[i];
        if (name.empty() || name == "." || name == ".." || name.size() > 255) continue;
        std::error_code error;
        // With the flag set, names at even positions become directories and the others files;
        // otherwise all are files.
        if (directories && i % 2 == 0) {
            fs::create_directory(drive.path() / name, error);
        } else {
            make_file(drive.path() / name);
        }
        // Creation may fail silently, so only names that exist afterwards are expected in the
        // listing. A repeated name is added twice here and reduced to one below.
        if (fs::exists(fs::symlink_status(drive.path() / name, error))) made.push_back(name);
    }
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    std::string what = "the directory of";
    for (const std::string& name : made) what += " " + printable(name);

    NameRegistry names;
    const auto listing = names.list(drive.path());
    require(listing.has_value(), what + ": cannot be listed");
    std::vector<std::string> host_names;
    std::vector<std::string> short_names;
    for (const DirectoryEntry& entry : listing->entries()) {
        host_names.push_back(entry.host_name);
        short_names.push_back(entry.short_name);
    }
    // This also checks the order: the listing must give its entries sorted by bytes, as `made` is.
    require(host_names == made, what + ": other entries listed");
    require_short_names(host_names, short_names, what);
    for (const DirectoryEntry& entry : listing->entries()) {
        const std::string name = what + ": " + printable(entry.host_name) + " as " + entry.short_name;
        // Addresses are compared, so the lookup must return the listing's own entry and not merely
        // an equal one.
        require(listing->find(entry.short_name) == &entry, name + " finds another entry");
        require(listing->find_host_name(entry.host_name) == &entry, name + " is not found by its host name");
        const DosReply<ResolvedPath> resolved = resolve_dos_path(drive.path(), {}, entry.short_name, names);
        require(resolved.ok() && resolved.value.existing_entry() == entry.host_name, name + " does not resolve to it");
    }
}

}  // namespace
}  // namespace wup::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wup::fuzz;
    FuzzedDataProvider input(data, size);
    // With no data left the provider returns the minimum, so an empty input resolves an empty
    // path.
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: resolve_on_the_tree(input); break;
    case 1: short_names_of_any_names(input); break;
    default: directory_of_any_names(input); break;
    }
    return 0;
}
