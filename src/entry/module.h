#pragma once

#include <qel/hrt/module.h>

#define VEDAZEDURI_VERSION "25.5.0f292"

namespace nQelVarnel100 {

/// The module main: load and unload count references to the statics; every reason answers 0.
i32 ssMain(i32 reason);

void logPackageEvent(u32 kind);

}  // namespace nQelVarnel100
