/*
 * Connects the driver's register accesses to the plugged accessory and turns changes of the input
 * lines into interrupts. A transfer command adds one byte to the current frame and fetches the
 * accessory's answer at once; a command that leaves the link deselected ends the frame and hands
 * it over whole. Line changes pass through one function, which finds the edges and reports only
 * those the driver has asked to watch.
 */
#include "model/accessories/port.h"

namespace model {

namespace {

// Link control, and the enable beside it.
constexpr u8 kPortOn = bit(7);
constexpr u8 kTransfer = bit(6);
constexpr u8 kStop = bit(4);
constexpr u8 kLinkEnable = bit(6);

constexpr u32 kChanged = bit(0);
constexpr u32 kOverrun = bit(1);
constexpr tInterruptCommandBits kEventBits[] = {{0, bit(7), bit(6), bit(0)}, {1, bit(5), bit(4), bit(1)}};

constexpr u32 withBit(u32 value, u32 number, bool level) { return level ? value | bit(number) : value & ~bit(number); }

}  // namespace

tAccessoryPort::tAccessoryPort(tBoard& board, tEndpoint& endpoint, const tAccessoryWiring& wiring)
    : tDevice(board, endpoint.base()),
      interrupts(endpoint, wiring.interruptByteOffset, kEventBits),
      endpoint_(endpoint),
      pushChannel_(wiring.pushChannel) {
  onRead<u8>(wiring.link + 0x0C, [this] { return lowLines_ >> kDetectionLine & 1; });
  writable(wiring.link + 0x10, sent_);
  readable(wiring.link + 0x10, received_);
  onWrite<u8>(wiring.link + 0x12, [this](u8 value) { control(value); });
  writable(wiring.link + 0x16, enable_);
  onRead<u8>(wiring.link + 0x16, [this] { return stuckBusy || schedule().now() < busyUntil_; });

  readable(wiring.lines + 0x00, portLines_);
  onRead<u32>(wiring.lines + 0x10, [this] { return interrupts.pending(); });
  readable(wiring.lines + 0x14, portLines_);
  readable(wiring.lines + 0x18, lowLines_);
  writable(wiring.lines + 0x10, portRising_);
  writable(wiring.lines + 0x14, portFalling_);
  writable(wiring.lines + 0x18, lowEdges_);
  onWrite<u32>(wiring.lines + 0x24, [this](u32 value) {
    interrupts.writeEnableAndAcknowledge(value);
    interrupts.writeDisable(value);
  });
}

void tAccessoryPort::pull() {
  // The lock is taken again further down, and by plug before this call, so it must be re-entrant.
  const auto lock = board().lock();
  accessory_.reset();
  setLowLine(kDetectionLine, false);
}

void tAccessoryPort::setPortLine(u32 line, bool level) {
  const auto lock = board().lock();
  setLines(lowLines_, withBit(portLines_, line, level));
}

void tAccessoryPort::setLowLine(u32 line, bool level) {
  const auto lock = board().lock();
  setLines(withBit(lowLines_, line, level), portLines_);
}

void tAccessoryPort::setLines(u32 lowLines, u32 portLines) {
  const u32 lowEdges = (lowLines & ~lowLines_) | (lowLines_ & ~lowLines) << 16;
  const u32 watched =
      (lowEdges & lowEdges_) | (portLines & ~portLines_ & portRising_) | (portLines_ & ~portLines & portFalling_);
  // The levels are stored even when the edge is not watched, since reads and the next comparison
  // use them.
  lowLines_ = static_cast<u16>(lowLines);
  portLines_ = portLines;
  if (watched == 0) return;
  endpoint_.push(pushChannel_);
  // A change that comes while an earlier one is still pending also marks an overrun.
  interrupts.raise(interrupts.pending() ? kChanged | kOverrun : kChanged);
}

bool tAccessoryPort::isSelected() const {
  const auto lock = board().lock();
  return (control_ & kPortOn) && (enable_ & kLinkEnable) && !(control_ & kStop);
}

void tAccessoryPort::control(u8 value) {
  control_ = value;
  if (!isSelected()) {
    // An empty frame must not reach the accessory, which looks at its first byte.
    if (frame_.empty()) return;
    if (accessory_) accessory_->finish(frame_);
    frames.push_back(std::exchange(frame_, {}));
  } else if ((value & kTransfer) && !stuckBusy) {
    frame_.push_back(sent_);
    received_ = accessory_ ? accessory_->answer(frame_) : 0;
    // The answer is already in received_; only the busy flag makes the byte take time.
    busyUntil_ = schedule().now() + byteTime;
  }
}

}  // namespace model
