#include "entry/module.h"

#include <qel/hrt/log.h>

#include "entry/bus_contexts.h"
#include "entry/exports.h"
#include "entry/initializers.h"
#include "frame/version.h"

namespace nQelVarnel100 {
namespace {

constexpr tSSVersion kPlatformBuiltAgainst = "25.5.0f116"_version;
constexpr tSSVersion kOldestPlatform = "2.0.0d0"_version;
constexpr i32 kMainFailureLogLevel = 10;

constexpr tModuleDescriptor kDescriptor = {
    .name = "vedazeduri",
    .guid = {0x6D1C84E2, 0x3B57, 0x4F09, {0x9A, 0x6E, 0x52, 0xC7, 0x0D, 0xB4, 0x18, 0xF3}},
};

constinit tPackageRecord package = {.descriptor = &kDescriptor};
constinit _tLibModuleInfo moduleRecord = {.package = &package, .main = ssMain};

void registerModule(const tUnicodeString* registryPath, i32& status) {
  if (status < 0) return;
  package.registryPath.buffer = package.registryPathArea;
  package.registryPath.capacity = sizeof package.registryPathArea;
  RtlCopyUnicodeString(&package.registryPath, registryPath);
  moduleRecord.name = kDescriptor.name;
  libRegisterModuleWithQelHrt(&moduleRecord, status);
}

}  // namespace

i32 ssMain(i32 reason) {
  if (reason == kModuleLoad) runStaticInitializers();
  if (reason == kModuleUnload) runExitHandlers();
  return kSuccess;
}

void logPackageEvent(u32 kind) {
  pkgModulePackageEventLog(kind, "vedazeduri.dll", VEDAZEDURI_VERSION " " VEDAZEDURI_BUILD, "ssMain", ssMain);
}

}  // namespace nQelVarnel100

using namespace nQelVarnel100;

/// The image's entry point. The module is a library and refuses to be started as a driver of its own.
extern "C" tNtStatus DriverEntry(void*, const tUnicodeString*) { return kNtDriverUnableToLoad; }

tNtStatus DllInitialize(const tUnicodeString* registryPath) {
  if (pkgIsQelhrtkInitialized() == 0) return kNtDriverUnableToLoad;
  if (hrtCompareVersion(kPlatformBuiltAgainst.word, kOldestPlatform.word) < 0) {
    ssprintf("Qel-Hrt Version %u.%u or later required\n", kOldestPlatform.getMajor(), kOldestPlatform.getMinor());
    return kNtDriverUnableToLoad;
  }
  logPackageEvent(kModuleLoad);
  runStaticInitializers();

  i32 status = kSuccess;
  registerModule(registryPath, status);
  if (status >= 0) return kNtSuccess;
  runExitHandlers();
  return kNtDriverUnableToLoad;
}

tNtStatus DllUnload() {
  i32 ignored = kSuccess;
  libUnregisterModuleWithQelHrt(&moduleRecord, ignored);
  runExitHandlers();
  logPackageEvent(kModuleUnload);
  return kNtSuccess;
}

void pkgSetLegacyWrapperLoadState(u32 state) {
  package.legacyWrapperLoadState = state;
  if (state != 0) return;
  for (u32& companion : package.legacyCompanions) companion = 0;
}

const tModuleGuid* pkgSetWDMWrapperLoadStateAndGetGUID(i32 state) {
  if (state != 0) initializeBusContexts();
  package.requestWrapperLoadState = state;
  return &kDescriptor.guid;
}

i32 pkgWDMWrapperCallSSMain(u32 reason) {
  logPackageEvent(reason);
  const i32 result = moduleRecord.main(static_cast<i32>(reason));
  if (result < 0) {
    _hrtLogEvent("ssKernelExportDriver", ".\\source\\package\\windows\\clientPkgExportDriver:124 - ",
                 kMainFailureLogLevel, "", "ssMain(%d) of %s failed with status %d\n", reason, moduleRecord.name,
                 result);
  }
  return result;
}
