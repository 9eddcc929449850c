#pragma once

// The life of the module's statics. The platform layer makes these calls one at a time, so there is no lock.
namespace nQelVarnel100 {

/// Adds a reference; the first one builds the statics.
void runStaticInitializers();

/// Drops a reference; the last one destroys the statics in the reverse order of their construction.
void runExitHandlers();

/// Without memory for its node the handler never runs; the loader has no way to hear of that.
void registerExitHandler(void (*handler)());

}  // namespace nQelVarnel100
