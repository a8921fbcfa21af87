// Conversions between 32-bit numbers and decimal text, through the shared number fields.
#pragma once

#include <cstdint>

#include "core/next.h"
#include "core/number_fields.h"

namespace wup {

struct Editor;

// Reads the 8 bytes of the number text field into the number value.
void text_to_number(NumberFields& fields);
// Writes `value` as decimal digits into the decimal text and sets its length.
void number_to_text(NumberFields& fields, std::uint32_t value);

}  // namespace wup
