#pragma once

#include <qel/kernel/types.h>

/// Only its address matters to a client.
struct tDeviceObject {
  void* extension = nullptr;
};

enum tMajorFunction : u8 {
  kIrpCreate = 0,
  kIrpClose = 2,
  kIrpRead = 3,
  kIrpDeviceControl = 14,
  kIrpInternalDeviceControl = 15,
  kIrpCleanup = 18,
  kIrpPower = 22,
  kIrpSystemControl = 23,
  kIrpPnp = 27,
};

enum tPnpMinorFunction : u8 {
  kPnpStartDevice = 0,
  kPnpRemoveDevice = 2,
  kPnpQueryDeviceRelations = 7,
  kPnpSurpriseRemoval = 23,
};

enum tRelationType : u32 { kBusRelations = 0, kRemovalRelations = 3 };

struct tDeviceRelations {
  u32 count;
  tDeviceObject* objects[1];
};

/// An I/O request packet.
struct tIrp {
  u8 majorFunction = 0;
  u8 minorFunction = 0;
  tRelationType relationType = kBusRelations;  // of kPnpQueryDeviceRelations
  tNtStatus status = kNtSuccess;
  std::uintptr_t information = 0;
  bool completed = false;  // the kernel's
};

inline constexpr i8 kNoPriorityBoost = 0;

extern "C" void IofCompleteRequest(tIrp* request, i8 priorityBoost);
