#include "bus/dma/dma_channel.h"

#include "bus/interrupts/interrupt_queue.h"

namespace nQelPellam100 {

tZorbelDMAChannel::tZorbelDMAChannel(tZorbelInterruptQueue& queue, u8* registers, u64 length, u32 number)
    : queue_(queue), control_({registers, length}), number_(number) {
  control_.abort();
}

void tZorbelDMAChannel::handleInterrupt(u32 entry) {
  iDMAChannelListener* const listener = listener_;
  if (listener == nullptr) return;
  const u32 events = entry & control_.getEnabledEvents();
  if (events & kDMAFailed) listener->onFailed(entry);
  if (events & kDMAStopped) listener->onStopped();
  if (events & kDMAByteCountReached) listener->onByteCountReached();
  if (events & kDMAListEnded) listener->onListEnded();
  control_.noteInterrupt(entry);
}

// The events are open only while the queue knows the channel.
void tZorbelDMAChannel::enableInterrupts(iDMAChannelListener* listener, tStatus2& status) {
  if (status.isFatal()) return;
  listener_ = listener;
  queue_.setSourceHandler(this, number_, status);
  control_.enableEvents();
}

void tZorbelDMAChannel::disableInterrupts(tStatus2& status) {
  if (status.isFatal()) return;
  control_.disableEvents();
  queue_.clearSourceHandler(number_, status);
}

u64 tZorbelDMAChannel::readRegister0xA0(tStatus2& status) { return status.isFatal() ? 0 : control_.readRegister0xA0(); }

void tZorbelDMAChannel::sendCommand4() { control_.sendCommand4(); }

bool tZorbelDMAChannel::isRunning(tStatus2& status) { return status.isNotFatal() && control_.isRunning(); }

void tZorbelDMAChannel::start(const tDMADescriptor& descriptor, bool looping, tStatus2& status) {
  if (status.isNotFatal()) control_.start(descriptor, looping);
}

void tZorbelDMAChannel::stop(tStatus2& status) {
  if (status.isNotFatal()) control_.stop();
}

void tZorbelDMAChannel::writeRegister0x90(u64 byteCount, tStatus2& status) {
  if (status.isNotFatal()) control_.armByteCountEvent(byteCount);
}

u32 tZorbelDMAChannel::readStatus() { return control_.readStatus(); }

u32 tZorbelDMAChannel::getChannelNumber() const { return number_; }

}  // namespace nQelPellam100
