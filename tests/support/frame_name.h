// The file-name area of the bottom frame line: row 22, columns 3 to 67.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/test/test_machine.h"

namespace wup::test_support {

// The 65 characters of the area as the screen shows them.
inline std::string frame_name_area(const platform::TestMachine& machine) { return machine.text(22, 3, 65); }

// The area holding `name` between two cells of character 0, centred as the frame centres it.
inline std::string frame_naming(std::string_view name) {
    std::string area(65, '\xCD');
    const std::size_t label = 40 - name.size() / 2 - 1 - 3;
    area.replace(label, name.size() + 2, std::string(1, '\0') + std::string(name) + std::string(1, '\0'));
    return area;
}

}  // namespace wup::test_support
