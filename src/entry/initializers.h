#pragma once

// The life of the module's statics. The platform layer makes these calls one at a time, so there is no lock.
namespace nQelVarnel100 {

/// Adds a reference; the first one builds the statics.
void runStaticInitializers();

/// Drops a reference; the last one destroys the statics in the reverse order of their construction.
void runExitHandlers();

}  // namespace nQelVarnel100
