/*
 * Takes an FPGA's configuration data through one register and reports progress. A start clears the
 * earlier data and, if the engine is enabled and the selected port is in FPGA mode, makes it ready
 * 10 us later; bytes that come while it is not ready are dropped. The status then follows from the
 * number of bytes received.
 */
#include "model/bridge/fpga_configuration.h"

namespace model {
namespace {

constexpr u32 kEnable = bit(0);
constexpr u32 kStart = bit(0);

constexpr u32 kReady = bit(2);
constexpr u32 kError = bit(3);
constexpr u32 kDone = bit(5);

constexpr tTime kStartTime = 10us;

}  // namespace

tFPGAConfigurationEngine::tFPGAConfigurationEngine(tBoard& board) : tDevice(board), ports_(board.get<tConfigPorts>()) {
  onWrite<u32>(0x440, [this](u32 command) {
    if (command & kStart) start();
  });
  storage(0x444, control_);
  onRead<u32>(0x448, [this] { return status(); });
  storage(0x458, byteCount_);
  onWrite<u8>(0x460, [this](u8 data) { take(data, sizeof data); });
  onWrite<u32>(0x460, [this](u32 data) { take(data, sizeof data); });
  onWrite<u64>(0x460, [this](u64 data) { take(data, sizeof data); });
}

void tFPGAConfigurationEngine::start() {
  configured = false;
  ready_ = false;
  received_.clear();
  if (neverReady || !(control_ & kEnable) || !ports_.isInMode(ports_.fpgaPort(), tConfigPorts::tMode::kFPGA)) return;
  starting_.once(kStartTime, [this] { ready_ = true; });
}

void tFPGAConfigurationEngine::take(u64 data, u32 bytes) {
  if (!ready_) return;
  // The low byte goes first: 0x04030201 written as 32 bits arrives as 1, 2, 3, 4.
  for (; bytes != 0; --bytes, data >>= 8) {
    received_.push_back(static_cast<u8>(data));
    if (target_) target_(received_.back());
  }
}

u32 tFPGAConfigurationEngine::status() const {
  if (!ready_) return configured ? kDone : 0;
  // Also keeps a byte count of 0 from showing as done before data has come.
  if (received_.empty()) return kReady;
  // Tested before the byte count, so a failure set at exactly that count still shows as an error.
  if (failsAfterBytes && received_.size() >= *failsAfterBytes) return kError;
  return received_.size() >= byteCount_ ? kDone : kReady;
}

}  // namespace model
