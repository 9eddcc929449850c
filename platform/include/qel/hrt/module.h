#pragma once

#include <qel/kernel/requests.h>
#include <qel/kernel/types.h>

// What a module and the platform layer tell each other at load and unload, and the layer's dispatch routines.

/// The reasons of a module main, which are also the kinds of package event.
enum tModuleReason : i32 { kModuleLoad = 0, kModuleUnload = 1, kModuleOpen = 2, kModuleCleanup = 3 };

using tModuleMain = i32 (*)(i32 reason);

struct tModuleGuid {
  u32 data1;
  u16 data2;
  u16 data3;
  u8 data4[8];
};

struct tModuleDescriptor {
  u64 format = 7;
  const char* name = nullptr;
  tModuleGuid guid = {};
};

struct tPackageRecord {
  u64 format = 1;
  const tModuleDescriptor* descriptor = nullptr;
  u64 reserved0 = 0;
  tUnicodeString registryPath = {};
  char16_t registryPathArea[260] = {};
  u32 reserved1 = 0;
  i32 requestWrapperLoadState = 0;
  u32 legacyWrapperLoadState = 0;
  u32 legacyCompanions[2] = {};
};
static_assert(offsetof(tPackageRecord, registryPath) == 24 && offsetof(tPackageRecord, registryPathArea) == 40);
static_assert(offsetof(tPackageRecord, requestWrapperLoadState) == 564);

struct _tLibModuleInfo {
  tPackageRecord* package = nullptr;
  const char* name = nullptr;
  tModuleMain main = nullptr;
  u64 reserved = 0;
};
static_assert(sizeof(_tLibModuleInfo) == 32);

extern "C" {
i32 pkgIsQelhrtkInitialized();

/// Takes packed version words. Negative when the running layer cannot serve the module.
i32 hrtCompareVersion(u32 builtAgainst, u32 oldestAccepted);

void pkgModulePackageEventLog(u32 kind, const char* moduleFile, const char* buildText, const char* mainName,
                              tModuleMain main);

void libRegisterModuleWithQelHrt(_tLibModuleInfo* module, i32& status);
void libUnregisterModuleWithQelHrt(_tLibModuleInfo* module, i32& status);

// Each completes the request.
tNtStatus qelhrtDispatch(tDeviceObject* device, tIrp* request);
tNtStatus qelhrtDispatchPnp(tDeviceObject* device, tIrp* request);
tNtStatus qelhrtDispatchPower(tDeviceObject* device, tIrp* request);
tNtStatus qelhrtDispatchSystemControl(tDeviceObject* device, tIrp* request);
}
