#include "entry/bus_contexts.h"

#include <qel/hrt/halt.h>

#include <new>

#include "frame/scope_exit.h"

namespace nQelVarnel100 {
namespace {

constinit tWdmBusContext head = {};  // of a ring; it belongs to no device
constinit tFastMutex listMutex = {};

auto lockList() {
  ExAcquireFastMutex(&listMutex);
  return tScopeExit([] { ExReleaseFastMutex(&listMutex); });
}

/// Writing through a damaged link would spread the damage.
void verifyLinks(const tWdmBusContext& entry) {
  if (entry.next->previous != &entry || entry.previous->next != &entry) ssHalt("the bus-context list is corrupt");
}

}  // namespace

void initializeBusContexts() {
  head.next = head.previous = &head;
  ExInitializeFastMutex(&listMutex);
}

tWdmBusContext* findBusContext(const tDeviceObject* device) {
  const auto lock = lockList();
  for (tWdmBusContext* context = head.next; context != &head; context = context->next) {
    if (context->device == device) return context;
  }
  return nullptr;
}

bool addBusContext(tDeviceObject* device) {
  void* block = ExAllocatePoolWithTag(kNonPagedPoolNx, sizeof(tWdmBusContext), kWrapperPoolTag);
  if (block == nullptr) return false;
  auto* context = ::new (block) tWdmBusContext{.device = device, .next = &head};
  ExInitializeFastMutex(&context->relationsMutex);

  const auto lock = lockList();
  verifyLinks(head);
  context->previous = head.previous;
  head.previous->next = context;
  head.previous = context;
  return true;
}

void removeBusContext(tWdmBusContext* context) {
  {
    const auto lock = lockList();
    verifyLinks(*context);
    context->previous->next = context->next;
    context->next->previous = context->previous;
  }
  ExFreePoolWithTag(context, kWrapperPoolTag);
}

}  // namespace nQelVarnel100
