// What the command line sets once, and the names a new document gets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "document/loadable_file.h"

namespace wup {

struct Configuration {
    std::uint16_t page_length = 60;
    std::uint8_t screen_colour = 0x07;
    std::uint8_t start_video_mode = 3;
};

// The start-up's own state: the new-document names (the default drive letter is put in at
// start-up), the option text of the command line, whether the active document is new, and
// the file the load dialog chose.
struct StartUpState {
    std::array<std::uint8_t, 6> new_name{'c', ':', '\\', 'n', 'e', 'w'};
    std::array<std::uint8_t, 7> new_name_2{'c', ':', '\\', 'n', 'e', 'w', '2'};
    std::array<std::uint8_t, 20> option_text{};
    bool new_document = false;
    // The file the load dialog accepted, as its check read it: the next document start holds
    // these bytes instead of reading the file again, and drops them in any case.
    std::optional<LoadableFile> chosen_file;
};

}  // namespace wup
