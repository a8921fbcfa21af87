// The fixture lives in support/, shared by the test folders; this name still leads there.
#pragma once

#include "support/test_editor.h"
