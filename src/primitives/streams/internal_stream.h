#pragma once

#include <qel/krx9/hardware_events.h>

#include <atomic>

#include "primitives/clocks/pll.h"
#include "settings/records/internal_stream_data.h"

namespace nQelPellam100 {

class tRegister;
class tRegisterMap;

/// A stream of a module's own signals. The FPGA samples a list of sources into the raw-data FIFO, on the clock of the
/// module's PLL. The driver registers the primitive with its proxy and with the PLL, and gives it to the stream's
/// kernel transfer as its notifier.
class tInternalStreamPrimitive : public iHardwarePrimitive,
                                 public iTaskSteps,
                                 public iHardwareEventNotifier,
                                 public iModulePLLObserver {
 public:
  void setSettings(const tInternalStreamData& settings, tStatus2& status);

  /// kBadState while the stream is still busy, and for more sources than the list holds. A failure undoes itself.
  void commit(tStatus2& status) final;
  void arm(tStatus2& status) final { waitForFifoArm(status); }
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  /// Empties the FIFO; kFIFOTimeout after a second.
  void waitForFifoArm(tStatus2& status);

  void attach(iHardwareEventObserver* observer, tStatus2& status) final;
  void detach(tStatus2& status) final { attach(nullptr, status); }
  void pllFault(tStatus2& faults) final;
  u32 handleInterrupt(const u16* statusWord, tStatus2& status) final;

 protected:
  /// The families' raw-data FIFO adapters differ only in `listBits`, the width of a position and of a source number.
  template <class tAdapterMap>
  tInternalStreamPrimitive(tAdapterMap& map, u32 listBits, tModulePLL& pll)
      : adapter_{map,         map.listEntry, map.listLength,  map.streamParameter,
                 map.command, map.state,     map.fifoCommand, map.fifoState},
        listBits_(listBits),
        pllUse_(pll) {}

  /// The first step of a commit.
  virtual void prepareModule(tStatus2&) {}
  /// Routes each source to the stream, and lists it with `writeListEntry`.
  virtual void programSources(std::span<const tInternalStreamChannel> sources, tStatus2& status) = 0;

  void writeListEntry(u32 position, u32 source, tStatus2& status);
  void postWrites(tStatus2& status);

 private:
  struct tAdapterRegisters {
    tRegisterMap& map;
    tRegister& listEntry;
    tRegister& listLength;
    tRegister& streamParameter;
    tRegister& command;
    tRegister& state;
    tRegister& fifoCommand;
    tRegister& fifoState;
  };

  void writeCommand(u32 bits, tStatus2& status);

  const tAdapterRegisters adapter_;
  const u32 listBits_;
  tPLLUse pllUse_;
  tInternalStreamData settings_;
  std::atomic<iHardwareEventObserver*> observer_ = nullptr;
};

}  // namespace nQelPellam100
