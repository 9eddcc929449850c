/*
 * Carries out 1-Wire operations on the plugged sensors. The registers of each design fill in the
 * operation, count, port and buffer, and start() then applies them at once. Reset, read and write
 * go to the port stored by the last open, not to the port register, so an open must come first.
 * What is read comes back through the shared buffer.
 */
#include "model/modules/teds/teds_engine.h"

#include <cstring>

namespace model {
namespace {

enum tOperation : u32 { kReset = 0, kOpen = 1, kRead = 4, kWrite = 5, kClose = 6 };

constexpr u32 kChannelCommand = 0x220;
constexpr u32 kOlderBlock = 0x880;

}  // namespace

void tTEDSEngine::start() {
  if (operation_ == kOpen) openPort_ = port_;
  // Closing before the lookup means that no sensor is found for this operation.
  if (operation_ == kClose) openPort_.reset();
  const auto found = openPort_ ? sensors_.find(*openPort_) : sensors_.end();
  tOneWireMemory* const sensor = found != sensors_.end() ? &found->second : nullptr;

  if (operation_ == kReset) {
    if (sensor != nullptr) sensor->reset();
    reportPresence(sensor != nullptr);
  }
  // The count fields are six bits wide and can ask for 63 bytes, so the buffer's 32 is the limit.
  // With no sensor, a read fills in 0xFF, as an idle line would.
  for (u32 i = 0; i < count_ && i < buffer_.size(); ++i) {
    if (operation_ == kRead) buffer_[i] = sensor != nullptr ? sensor->read() : 0xFF;
    if (operation_ == kWrite && sensor != nullptr) sensor->write(buffer_[i]);
  }
  complete();
}

tOlderTEDSEngine::tOlderTEDSEngine(tBoard& board, u32 base) : tTEDSEngine(board, base) {
  onWrite<u32>(kChannelCommand, [this](u32 value) {
    if (value & bit(2)) start();
  });
  onWrite<u32>(kOlderBlock + 0x00, [this](u32 value) { operation_ = field(value, 2, 0); });
  onWrite<u32>(kOlderBlock + 0x04, [this](u32 value) { count_ = field(value, 5, 0); });
  onWrite<u32>(kOlderBlock + 0x08, [this](u32 value) { port_ = field(value, 5, 0); });
  for (u32 first = 0; first < buffer_.size(); first += 4) {
    // The copy keeps the host's byte order: on a little-endian host, the word's low byte is the
    // first on the line.
    onWrite<u32>(kOlderBlock + 0x0C + first, [this, first](u32 word) { std::memcpy(&buffer_[first], &word, 4); });
    onRead<u32>(kOlderBlock + 0x0C + first, [this, first] {
      u32 word = 0;
      std::memcpy(&word, &buffer_[first], 4);
      return word;
    });
  }
}

// Presence replaces the first data word, which then reads 0 if a sensor answered and 0xFFFFFFFF if
// not.
void tOlderTEDSEngine::reportPresence(bool present) { std::memset(buffer_.data(), present ? 0x00 : 0xFF, 4); }

tResamplingTEDSEngine::tResamplingTEDSEngine(tBoard& board, u32 base, tEndpoint& endpoint, u32 interruptBit)
    : tTEDSEngine(board, base), interrupts(endpoint, 0), source_(bit(interruptBit)) {
  for (u32 n = 0; n < buffer_.size(); ++n) {
    // Each byte has a word of its own, at 0x00 to 0x7C, just below the command register.
    onWrite<u32>(4 * n, [this, n](u32 value) { buffer_[n] = static_cast<u8>(value); });
    onRead<u32>(4 * n, [this, n] { return u32{buffer_[n]}; });
  }
  // One write can combine these bits. The start comes last, when the interrupt is already
  // acknowledged and enabled.
  onWrite<u32>(0x80, [this](u32 value) {
    if (value & bit(3)) interrupts.acknowledge(source_);
    if (value & bit(2)) interrupts.enable(source_);
    if (value & bit(1)) interrupts.disable(source_);
    if (value & bit(0)) start();
  });
  onWrite<u32>(0x84, [this](u32 value) {
    operation_ = field(value, 2, 0);
    count_ = field(value, 8, 3);
    port_ = field(value, 14, 9);
  });
  readable(0x88, present_);
}

// 1 means present, while the older design shows presence as 0.
void tResamplingTEDSEngine::reportPresence(bool present) { present_ = buffer_[0] = present; }

// The bytes have already moved when this is called; only the interrupt comes later.
void tResamplingTEDSEngine::complete() {
  busy_.once(20us, [this] { interrupts.raise(source_); });
}

}  // namespace model
