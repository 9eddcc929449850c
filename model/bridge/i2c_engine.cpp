/*
 * Turns a driver's writes to the command register into byte transfers with an attached chip. A
 * command runs when the busy timer expires, and the result register shows only the busy bit until
 * then. An addressing step picks the chip and direction that later bytes use, until a stop or a
 * new address.
 */
#include "model/bridge/i2c_engine.h"

namespace model {
namespace {

constexpr u32 kStop = bit(8);
constexpr u32 kStart = bit(10);
constexpr u32 kSend = bit(11);

constexpr u32 kAcknowledged = bit(8);
constexpr u32 kBusy = bit(16);

constexpr u8 kReadBit = 1;
constexpr u8 kIdleWires = 0xFF;
constexpr tTime kByteTime = 1us;  // shorter than on the wires: the driver polls all the while

}  // namespace

tI2CEngine::tI2CEngine(tBoard& board) : tDevice(board), ports_(board.get<tConfigPorts>()) {
  onWrite<u32>(0x530, [this](u32 command) {
    if (!busy_.isRunning()) busy_.once(kByteTime, [this, command] { step(command); });
  });
  onRead<u32>(0x534, [this] { return stuckBusy || busy_.isRunning() ? kBusy : result_; });
}

void tI2CEngine::step(u32 command) {
  if (command & kSend) {
    const u8 byte = static_cast<u8>(command);
    result_ = (command & kStart ? address(byte) : send(byte)) ? kAcknowledged : 0;
  } else {
    result_ = receive();
  }
  // Dropped after the transfer, so a byte sent or read together with the stop bit still reaches
  // the chip.
  if (command & kStop) addressed_ = nullptr;
}

bool tI2CEngine::address(u8 byte) {
  const u32 port = ports_.i2cPort();
  // The key has the read bit cleared: byte 0xA1 looks up 0xA0 and sets `reading_`.
  const auto chip = chips_.find({port, static_cast<u8>(byte & ~kReadBit)});
  const bool answers = ports_.isInMode(port, tConfigPorts::tMode::kI2C) && chip != chips_.end() &&
                       !chip->second.target->neverAcknowledges;
  addressed_ = answers ? &chip->second : nullptr;
  reading_ = byte & kReadBit;
  byteIndex_ = 0;
  return answers;
}

bool tI2CEngine::send(u8 byte) {
  if (!addressed_ || reading_) return false;
  // The pointer is kept per chip and survives a stop, so a later read starts there.
  if (byteIndex_++ == 0) {
    addressed_->pointer = byte;
  } else {
    addressed_->target->writeRegister(addressed_->pointer, byte);
  }
  return true;
}

u8 tI2CEngine::receive() {
  return addressed_ && reading_ ? addressed_->target->readRegister(addressed_->pointer, byteIndex_++) : kIdleWires;
}

}  // namespace model
