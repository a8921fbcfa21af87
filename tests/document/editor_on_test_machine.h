// The fixture lives in support/, shared by the test folders; this name still leads there.
#pragma once

#include "support/editor_on_test_machine.h"
