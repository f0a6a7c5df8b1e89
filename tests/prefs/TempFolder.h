#pragma once
// The shared temp folder of the tests, under the name the store's tests and benchmark use.

#include "tests/support/TempFolder.h"

namespace prefs_support {
using TempFolder = test_support::TempFolder;
}  // namespace prefs_support
