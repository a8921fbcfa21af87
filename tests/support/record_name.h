// The file name a window record holds: the first name-length bytes of its name buffer.
#pragma once

#include <string>

#include "document/window_record.h"

namespace wup::test_support {

inline std::string name_of(const WindowRecord& record) {
    return {record.file_name.begin(), record.file_name.begin() + record.name_length};
}

}  // namespace wup::test_support
