#pragma once

#include "bus/interrupts/controller_dispatchers.h"
#include "model/controller/analog_input.h"
#include "model/core/sample.h"
#include "primitives/channels/scanning/brisa_channel_interface.h"
#include "primitives/fifo/ai_fifo_adapter.h"
#include "primitives/timing/input_timing_controller.h"
#include "primitives/transfer/ai_error_resolver.h"
#include "primitives/transfer/input_hwtsp_controller.h"
#include "regmaps/controller/ai.h"
#include "regmaps/controller/krx_endpoint_reg_map.h"
#include "regmaps/controller/stream_circuit_reg_map.h"
#include "regmaps/modules/scanned/brisa_set.h"
#include "tests/support/scanning_rig.h"

namespace nQelPellam100 {

/// Stands in for a driver's event notifier: a test raises the faults itself, through `observer`.
struct tManualNotifier final : iEventNotifierAdapter {
  void attach(iHardwareEventObserver* attached, tStatus2&) override { observer = attached; }
  void detach(tStatus2&) override { observer = nullptr; }
  void report(tStatus2& status) override { reports.push_back(status.getCode()); }

  iHardwareEventObserver* observer = nullptr;
  std::vector<i32> reports;
};

struct tRecordedTimeStamps final : iTimeStampSink {
  void setFirstSampleTime(const tAbsoluteTime& time, tStatus2&) override { first = time; }
  void setSampleInterval(const tAbsoluteTime& time, tStatus2&) override { interval = time; }

  tAbsoluteTime first;
  tAbsoluteTime interval;
};

/// The analog-input path of a Brisa, put together as its driver does it, with the converters scanning three channels.
class tAnalogInputRig : public tScanningRig<tBrisaModuleRegMaps, tBrisaChannelInterfacePrimitive> {
 public:
  static constexpr u8 kChannels[] = {9, 4, 7};
  static constexpr model::tTime kPeriod = std::chrono::milliseconds(1);
  /// The engine's registers in the BAR; its timer lies at 0x40 of them.
  static constexpr model::tWindow kEngine = {model::kControllerBase + 0x270, 0x90};
  static constexpr u32 kCircuit = model::kScanningStreamCircuitBase;

  tAnalogInputRig() : tScanningRig(model::kBrisaModule) {
    demultiplexer->setHandler(tKRX9InterruptDemultiplexer::kAnalogInputPlace, &dispatcher);
    timing.registerPLLObserver(&notifier, status);

    tBrisaChannelInterfaceData scan;
    for (const u8 channel : kChannels) scan.entries.append(scanEntry(channel));
    scan.wordListA = scan.wordListB = sequenceOf<u32>({0, 0, 0});
    channels->setChannelSettings(scan, status);
    channels->commit(status);
    channels->arm(status);
    hosted::advance(kPeriod);
    EXPECT_EQ(status.getCode(), kSuccess);
    EXPECT_TRUE(frontEnd().isRunning());
    board.clearRecord();
  }
  ~tAnalogInputRig() { detachInterrupts(); }

  /// An endless run whose samples come a period apart, the first a period after the start.
  static tInputTimingData clocked() {
    constexpr u32 kTicks = kPeriod / model::tAnalogInput::kTick;
    return {.word3 = 3, .word4 = 5, .sampleMode = 1, .word11 = kTicks, .word12 = kTicks, .softwareTimed = 0};
  }

  /// What the converters deliver for `count` points from `first` on.
  template <class tValue = u32>
  static std::vector<tValue> points(u32 first, u32 count = 1) {
    std::vector<tValue> values;
    for (u32 point = first; point < first + count; ++point) {
      for (const u8 channel : kChannels) values.push_back(static_cast<tValue>(model::sampleValue(channel, point)));
    }
    return values;
  }

  template <class tValue>
  struct tRead {
    std::vector<tValue> values;  // of the points that the read counted
    tStatus2 status;
    i32 code() const { return status.getCode(); }
  };

  template <class tValue = u32>
  static tRead<tValue> read(iInputStream& stream, u32 count = 1, u32 timeoutMs = 100, iTimeStampSink* sink = nullptr) {
    tRead<tValue> result{std::vector<tValue>(count * std::size(kChannels)), {}};
    const auto bytes = static_cast<u32>(result.values.size() * sizeof(tValue));
    const u32 got = stream.read(count, timeoutMs, result.values.data(), bytes, sink, result.status);
    result.values.resize(got * std::size(kChannels));
    return result;
  }

  /// The writes to one window since the last call.
  model::tAccesses takeWrites(model::tWindow window = kEngine) {
    const model::tAccesses writes = board.writes(window);
    board.clearRecord();
    return writes;
  }

  tInputHWTSPHardware singlePointHardware() {
    return {*bus->getStatusPushManager(status), 0, circuitMap, *bus->getDMAChannel(0, status), 4096, 64, resolver,
            bus->getDMAConfiguration()};
  }

  model::tAnalogInput& engine = board.get<model::tAnalogInput>();
  model::tStreamCircuit& circuit = engine.streamCircuit();

  tStreamCircuitRegMap& circuitMap = addMap<tStreamCircuitRegMap>(kCircuit, 0x800);
  tKRX9AIInterruptDispatcher dispatcher{*bus->getAI(status)};
  tKRX9AITranslator translator{*bus->getAIEngine(status), dispatcher};
  tAI_FIFOAdapterPrimitive fifo{maps->fifoAdapter, circuitMap.getBus()};
  tManualNotifier notifier;
  tKRX9InputTimingControllerPrimitive timing{*bus->getAIEngine(status), translator, dispatcher, fifo, nullptr, status};
  tPXIe_VX_AI_HWTSPErrorResolver resolver;
};

}  // namespace nQelPellam100
