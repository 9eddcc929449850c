/*
 * Holds the module's single event ring together with the status of its construction, and forwards
 * each static operation to it. The state lives in static storage that is constructed by hand. So
 * build has to run before the other calls, and destroy after the last of them.
 */
#include "accessories/events/event_queue.h"

#include <utility>

#include "frame/static_object.h"

namespace nQelPellam100 {

namespace {

constexpr char kUserEventName[] = "nQelVarnel100::AccThreadEvent";

// The status is declared first because the ring's initializer takes it.
struct tState {
  tStatus2 construction;
  tKernelEventQueue ring{construction};
};
constinit tStaticObject<tState> state;

tKernelEventQueue& ring(tStatus2& status) {
  mergeStatus(status, state->construction);
  return state->ring;
}

}  // namespace

void tAccEventQueue::build() { state.construct(); }

void tAccEventQueue::destroy() { state.destroy(); }

tStatus2& tAccEventQueue::getConstructionStatus() { return state->construction; }

void tAccEventQueue::push(const tAccessoryEvent& event, tStatus2& status) { ring(status).push(event, status); }

tAccessoryEvent tAccEventQueue::pop(tStatus2& status) {
  tAccessoryEvent event;
  ring(status).popFront(event, status);
  return event;
}

void tAccEventQueue::clear(tStatus2& status) { ring(status).clear(status); }

void tAccEventQueue::openUserEvent(u64 handle, tStatus2& status) {
  tKernelEventQueue& queue = ring(status);
  tEvent event;
  // The handle is opened before the ring's lock is taken; only the swap happens under it.
  event.openUserEvent(kUserEventName, handle, status);
  queue.replaceWakeEvent(std::move(event), status);
}

void tAccEventQueue::closeUserEvent(tStatus2& status) { ring(status).replaceWakeEvent({}, status); }

}  // namespace nQelPellam100
