/*
 * Puts the analog-input engine behind one interface: signal routing, FIFO access and two interrupt
 * sources. Routing and FIFO calls go to the engine's registers, while the interrupt calls go to a
 * dispatcher with a fixed source number. The object holds only references, so its state is that of
 * the engine record and the dispatcher, which other users may share.
 */
#pragma once

#include "bus/engine_records.h"
#include "bus/interrupts/source_dispatcher.h"
#include "frame/device_codes.h"
#include "primitives/timing/input_timing_signals.h"

namespace nQelPellam100 {

struct tFifoAdapterSettings;

/// Everything that the input timing controller needs of the analog-input engine around its timer: the terminal
/// selects and the engine's own interrupt sources. A refused terminal or polarity is kBadState and programs nothing.
class tKRX9AITranslator {
 public:
  // Selects the dispatcher's slot for all the Source8 methods below.
  static constexpr u32 kScanOverrunSource = 8;
  // Selects the dispatcher's slot for all the Source13 methods below.
  static constexpr u32 kPointConvertedSource = 13;

  // Both arguments are kept by reference and must outlive the translator.
  tKRX9AITranslator(tAIEngineRecord& engine, tInterruptSourceDispatcher& dispatcher)
      : engine_(engine), dispatcher_(dispatcher) {}

  // Affects the cached registers, on which the later signal settings build.
  void resetRegisterCaches(tStatus2& status);

  // The engine's own FIFO.
  void setDataWidth(const tFifoAdapterSettings& settings, tStatus2& status);
  // Suits a data width of 2 bytes and readData32 one of 4, as chosen by setDataWidth.
  u16 readData16(tStatus2& status);
  u32 readData32(tStatus2& status);

  void setSignalA(const tTimingSignal& signal, tStatus2& status);
  void setSignalB(const tTimingSignal& signal, bool flag, tStatus2& status);
  void setSignalC(const tTimingSignal& signal, bool flag, tStatus2& status);
  void setSignalD(const tTimingSignal& signal, tStatus2& status);
  void setSignalE(const tTimingSignal& signal, bool flag, tStatus2& status);
  /// Answers the posting read.
  u32 setConversionOption(u32 value, tStatus2& status);

  // This and the next method give fixed error codes and read no hardware; the caller has to look
  // at the status bit.
  i32 getStatusBit11Error() const { return kConversionOverrun; }
  i32 getStatusBit15Error() const { return kScanOverrun; }

  // Replaces both listeners of the slot at once. It neither enables the source nor acknowledges
  // it.
  void setSource13Listeners(iInterruptListener* first, iInterruptListener* second, tStatus2& status) {
    setListeners(kPointConvertedSource, first, second, status);
  }
  void enableSource13(tStatus2& status) { dispatcher_.enableSource(kPointConvertedSource, true, status); }
  void disableSource13(tStatus2& status) { dispatcher_.enableSource(kPointConvertedSource, false, status); }
  void acknowledgeSource13(tStatus2& status) { dispatcher_.acknowledgeSource(kPointConvertedSource, status); }
  // Null pointers empty both places of the slot. The source itself stays as it was, so disabling
  // it is a separate call.
  void clearSource13Listeners(tStatus2& status) { setSource13Listeners(nullptr, nullptr, status); }

  // Works as for source 13, on a slot of its own, so the two sources can be set up independently.
  void setSource8Listeners(iInterruptListener* first, iInterruptListener* second, tStatus2& status) {
    setListeners(kScanOverrunSource, first, second, status);
  }
  void enableSource8(tStatus2& status) { dispatcher_.enableSource(kScanOverrunSource, true, status); }
  void disableSource8(tStatus2& status) { dispatcher_.enableSource(kScanOverrunSource, false, status); }
  void acknowledgeSource8(tStatus2& status) { dispatcher_.acknowledgeSource(kScanOverrunSource, status); }
  void clearSource8Listeners(tStatus2& status) { setSource8Listeners(nullptr, nullptr, status); }

 private:
  // The common path of both setters; it changes the slot only while the status is good.
  void setListeners(u32 source, iInterruptListener* first, iInterruptListener* second, const tStatus2& status);

  tAIEngineRecord& engine_;
  tInterruptSourceDispatcher& dispatcher_;
};

}  // namespace nQelPellam100
