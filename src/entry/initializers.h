#pragma once

#include <span>

#include "entry/statics.h"

// The life of the module's statics. The platform layer makes these calls one at a time, so there is no lock.
namespace nQelVarnel100 {

/// Adds a reference; the first one builds the statics.
void runStaticInitializers();

/// Drops a reference; the last one destroys the statics in the reverse order of their construction.
void runExitHandlers();

using tStaticTable = std::span<const tStaticGroup* const>;

// The table is its own list of exit handlers. One that had to be allocated could be lost, and would leave a class, a
// listener or a thread behind in an image that is gone.
void buildStatics(tStaticTable table);
void destroyStatics(tStaticTable table);

}  // namespace nQelVarnel100
