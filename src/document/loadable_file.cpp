#include "document/loadable_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/character_set.h"
#include "document/line_ends.h"

namespace wup {

bool fits_document(std::uint32_t size, std::span<const std::uint8_t> tail) {
    if (size <= max_file_bytes) return true;
    if (size > max_loaded_bytes || tail.empty() || tail.back() != end_of_file) return false;
    std::uint32_t mark = 1;
    // With CR LF before the mark, 64003 bytes pass; with the mark alone, 64001 is the most that
    // passes.
    if (tail.size() >= 3 && tail[tail.size() - 3] == carriage_return && tail[tail.size() - 2] == line_feed) mark = 3;
    return size - mark <= max_file_bytes;
}

LoadableFile check_loadable(platform::DosFileSystem& dos, std::string_view name, std::uint32_t size) {
    // Only a UTF-8 text this long can still be held in 64000 bytes, which only the read tells.
    if (size > max_utf8_file_bytes) return {FileCheck::too_large};
    platform::HostFile host_file = dos.host_file(name);
    const auto handle = dos.open(name, platform::access::read_only_deny_write);
    if (!handle.ok()) return {FileCheck::unreadable};
    std::vector<std::uint8_t> file(size);
    const auto read = dos.read(handle.value, file);
    dos.close(handle.value);
    if (!read.ok()) return {FileCheck::unreadable};
    file.resize(read.value);
    const LineEnds ends = line_ends_of(file);
    if (ends == LineEnds::lf) {
        // Held with CR LF, the file must fit as any other file does. The closing line end a
        // save writes after the text is not counted, as the end mark of a DOS text is not.
        HeldCharacters characters = held_characters(file);
        const std::size_t held = held_size(characters.bytes, ends);
        const bool closed = !characters.bytes.empty() && characters.bytes.back() == line_feed;
        if (held - (closed ? 2 : 0) > max_file_bytes) return {FileCheck::too_large};
        return {FileCheck::loadable, ends, characters.characters, static_cast<std::uint32_t>(held),
                std::move(characters.bytes), std::move(host_file)};
    }
    const std::span<const std::uint8_t> tail = std::span(file).last(std::min<std::size_t>(file.size(), 3));
    if (!fits_document(size, tail)) return {FileCheck::too_large};
    return {FileCheck::loadable, ends, CharacterSet::code_page, size, std::move(file), std::move(host_file)};
}

}  // namespace wup
