// A fresh directory removed with everything in it when the test ends: drive C: of a test machine.
#pragma once

#include "support/temporary_drive.h"

namespace wup::platform {

using ScratchDirectory = test_support::TemporaryDrive;

}  // namespace wup::platform
