#pragma once

#include <map>
#include <optional>

#include "model/controller/interrupt_sources.h"
#include "model/modules/teds/one_wire_memory.h"

namespace model {

// The engine that drives the channels' 1-Wire lines, one operation for each start. Its two designs follow.
class tTEDSEngine : public tDevice {
 public:
  tOneWireMemory& plug(u32 port, size_t memorySize) {
    return sensors_.insert_or_assign(port, tOneWireMemory(memorySize)).first->second;
  }

  // From the opening of a transaction to its close.
  bool isOpen() const { return openPort_.has_value(); }

 protected:
  using tDevice::tDevice;

  void start();
  virtual void reportPresence(bool present) = 0;
  virtual void complete() {}

  u32 operation_ = 0;
  u32 count_ = 0;
  u32 port_ = 0;
  std::array<u8, 32> buffer_{};

 private:
  std::map<u32, tOneWireMemory> sensors_;
  std::optional<u32> openPort_;
};

// Gorsk's. It is a command of the channel interface, which also completes it. Its base is the module's.
class tOlderTEDSEngine : public tTEDSEngine {
 public:
  tOlderTEDSEngine(tBoard& board, u32 base);

 private:
  void reportPresence(bool present) override;
};

// That of the resampling modules. Its interrupt is bit number `interruptBit` of the endpoint's first status word.
class tResamplingTEDSEngine : public tTEDSEngine {
 public:
  tResamplingTEDSEngine(tBoard& board, u32 base, tEndpoint& endpoint, u32 interruptBit);

  tInterruptSources interrupts;
  // Its bit in the endpoint's first word.
  u32 interrupt() const { return source_; }

 private:
  void reportPresence(bool present) override;
  void complete() override;

  const u32 source_;
  u32 present_ = 0;
  tTimer busy_{schedule()};
};

}  // namespace model
