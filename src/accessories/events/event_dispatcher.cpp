/*
 * Turns the commands that user mode sends over a named socket into calls on the static event
 * queue, unpacking arguments from the input buffer and packing a popped record into the output
 * buffer. The one object is built with the queue's construction status, so the queue must be built
 * before it and outlive it. A failure to register lands in that status, and each command merges it
 * before doing anything else.
 */
#include "accessories/events/event_dispatcher.h"

#include <qel/resources/parameter_block.h>

#include "accessories/events/event_queue.h"
#include "frame/static_object.h"

namespace nQelVarnel100 {

namespace {

constexpr char kSource[] = "tAccEventQueue";
constexpr u32 kWireSize = tAccEventQueueDispatcher::kRecordSize;

constinit tStaticObject<tAccEventQueueDispatcher> dispatcher;

void enqueue(iControlParameterBlock& in, tStatus2& status) {
  if (in.getBufferSize(status) < kWireSize) setTStatus2(status, kBadDataSize, {kSource, 284});
  if (status.isFatal()) return;
  tAccessoryEvent event;
  // The fields are read in the order in which dequeue writes them.
  event.type = in.readU32(status.word());
  event.deviceGUID.readExternal(in, status.word());
  event.retryCount = in.readU8(status.word());
  tAccEventQueue::push(event, status);
}

void dequeue(void* output, u32 outputSize, u32* writtenSize, tStatus2& status) {
  if (outputSize < kWireSize) setTStatus2(status, kBadDataSize, {kSource, 301});
  if (!output) setTStatus2(status, kBadPointer, {kSource, 306});
  const tAccessoryEvent event = tAccEventQueue::pop(status);
  if (status.isFatal()) return;
  // The block spans 4 + 16 + 1 = 21 bytes whatever the size of the caller's buffer, so a 64-byte
  // buffer is still answered with a written size of 21.
  tFixedSizeControlParameterBlock out(output, kWireSize);
  out.writeU32(event.type, status.word());
  event.deviceGUID.writeExternal(out, status.word());
  out.writeU8(event.retryCount, status.word());
  if (writtenSize) *writtenSize = out.getBufferSize(status);
}

void openUserEvent(iControlParameterBlock& in, tStatus2& status) {
  if (in.getBufferSize(status) < sizeof(u64)) setTStatus2(status, kBadDataSize, {kSource, 327});
  if (status.isNotFatal()) tAccEventQueue::openUserEvent(in.readU64(status.word()), status);
}

}  // namespace

void tAccEventQueueDispatcher::build() { dispatcher.construct(tAccEventQueue::getConstructionStatus()); }

void tAccEventQueueDispatcher::destroy() { dispatcher.destroy(); }

// registered_ is declared after registration_, so it is set from the status that registering left
// behind and tells the destructor whether there is a listener to remove.
tAccEventQueueDispatcher::tAccEventQueueDispatcher(tStatus2& status)
    : registration_(registerSocketListener(this, kName, &status.word())), registered_(status.isNotFatal()) {}

tAccEventQueueDispatcher::~tAccEventQueueDispatcher() {
  if (registered_) unregisterSocketListener(registration_, nullptr);
}

void tAccEventQueueDispatcher::handleCommand(const void* input, u32 inputSize, void* output, u32 outputSize,
                                             u32* writtenSize, u32 command, u32, tStatus2& status) {
  mergeStatus(status, tAccEventQueue::getConstructionStatus());
  if (status.isFatal()) return;
  tFixedSizeControlParameterBlock in(input, inputSize);
  switch (command) {
    case kEnqueue:
      return enqueue(in, status);
    case kDequeue:
      return dequeue(output, outputSize, writtenSize, status);
    case kOpenUserEvent:
      return openUserEvent(in, status);
    case kCloseUserEvent:
      return tAccEventQueue::closeUserEvent(status);
    case kClear:
      return tAccEventQueue::clear(status);
    default:
      return;
  }
}

}  // namespace nQelVarnel100
