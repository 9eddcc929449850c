#pragma once

#include <qel/hrt/module.h>
#include <qel/hrt/version.h>

// All that the library exports; runtime/exports.map hides the rest.

extern "C" {
/// Builds the statics and registers the module. Every failure is kNtDriverUnableToLoad and leaves nothing behind.
tNtStatus DllInitialize(const tUnicodeString* registryPath);
tNtStatus DllUnload();

void pkgSetLegacyWrapperLoadState(u32 state);

/// A non-zero state readies the request wrapper. It forgets all started devices, so there must be none.
const tModuleGuid* pkgSetWDMWrapperLoadStateAndGetGUID(i32 state);

i32 pkgWDMWrapperCallSSMain(u32 reason);

/// Lets the module see a request, then passes it back to the platform layer's routine for its kind.
tNtStatus pkgWDMWrapperHandleIrp(tDeviceObject* device, tIrp* request);
}

namespace nQelVarnel100 {

tSSVersion getCurrentVersion(i32& status);
tSSVersion getOldestCompatibleVersion(i32& status);

/// Checks that the versions which a caller can use overlap those that the module serves, and traces it when not. The
/// caller's name is optional.
void compareVersion(const tSSVersion& newest, const tSSVersion& oldest, i32& status, const char* component);

}  // namespace nQelVarnel100
