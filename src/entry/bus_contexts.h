#pragma once

#include <qel/kernel/locks.h>
#include <qel/kernel/pool.h>
#include <qel/kernel/requests.h>

namespace nQelVarnel100 {

inline constexpr u32 kWrapperPoolTag = poolTag("hrt ");

/// What the request wrapper keeps for a device from its first start request to its removal.
struct tWdmBusContext {
  tDeviceObject* device;
  tWdmBusContext* next;
  tWdmBusContext* previous;
  tFastMutex relationsMutex;
};

// The list of contexts. Requests of different devices arrive on different threads, so it has a mutex.

void initializeBusContexts();
tWdmBusContext* findBusContext(const tDeviceObject* device);

/// False when there is no memory.
bool addBusContext(tDeviceObject* device);
void removeBusContext(tWdmBusContext* context);

}  // namespace nQelVarnel100
