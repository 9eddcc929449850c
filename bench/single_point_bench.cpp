// What a single-point read of a waiting sample costs, next to the same counter load, copy and fenced store written by
// hand. The stream circuit's window is plain memory, and in both each pass first plays the hardware's part.

#include <benchmark/benchmark.h>
#include <qel/hrt/register_access.h>

#include <cstring>

#include "bus/dma/page_list.h"
#include "bus/interrupts/controller_dispatchers.h"
#include "bus/status_push/memory_manager.h"
#include "bus/zorbel_krx9_bus.h"
#include "model/core/slot.h"
#include "model/recipes/chips.h"
#include "primitives/fifo/ai_fifo_adapter.h"
#include "primitives/timing/input_timing_controller.h"
#include "primitives/transfer/ai_error_resolver.h"
#include "primitives/transfer/input_hwtsp_controller.h"
#include "registers/mapped_register_bus.h"
#include "regmaps/controller/stream_circuit_reg_map.h"
#include "regmaps/modules/scanned/ai_fifo_adapter.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kChannels = 8;
constexpr u32 kRecordWords = kChannels + 1;
constexpr u32 kRecordBytes = kRecordWords * sizeof(u32);
constexpr u32 kSlots = 128;
constexpr u32 kCounterMask = 0xFFFFFF;
constexpr u32 kReleasedBytes = 0x810 / sizeof(u32);
constexpr u32 kMinimumRingBytes = 0x814 / sizeof(u32);

// Finishes the next record and announces it.
struct tProducer {
  void produce() {
    counter = (counter - 1) & kCounterMask;
    ring[slot * kRecordWords + kChannels] = counter;
    *statusWord = counter;
    slot = (slot + 1) % kSlots;
  }

  volatile u32* statusWord;
  volatile u32* ring;
  u32 counter = 0;
  u32 slot = 0;
};

void SinglePointByHand(benchmark::State& state) {
  u32 ring[kSlots * kRecordWords] = {};
  u32 values[kChannels];
  volatile u32 statusWord = 0;
  [[maybe_unused]] volatile u32 releasedBytes = 0;
  tProducer hardware{&statusWord, ring};
  u32 expected = 0;
  u32 slot = kSlots - 1;
  benchmark::DoNotOptimize(&ring[0]);
  for (auto _ : state) {
    hardware.produce();
    const u32 counter = statusWord & kCounterMask;
    const u32 arrived = (expected - counter) & kCounterMask;
    slot = (slot + arrived) % kSlots;
    std::memcpy(values, &ring[slot * kRecordWords], sizeof values);
    benchmark::DoNotOptimize(values);
    releasedBytes = arrived * kRecordBytes;
    fullFence();
    expected = counter;
  }
}
BENCHMARK(SinglePointByHand);

constexpr tDeviceRegisterLayout kLayout{
    .analogInput = nControllerBlocks::kAnalogInput,
    .boardServices = nControllerBlocks::kBoardServices,
    .busInterface = nControllerBlocks::kBusInterface,
    .endpoint = nControllerBlocks::kEndpoint,
};

void SinglePointRead(benchmark::State& state) {
  model::tBoard board;
  model::addBridge(board);
  model::addTimingController(board);
  model::tSlot slot(board);

  tStatus2 status;
  tKRX9PageList pushPages;
  tKRX9PageList ring;
  tRegisterLayouts layouts;
  layouts.append(&kLayout);
  tZorbelKRX9Bus bus(false, slot.node(), layouts, tGUID(), status);
  if (status.isFatal()) return state.SkipWithError("no bus");
  tStatusPushMemoryManager& push = *bus.getStatusPushManager(status);
  pushPages.allocate(push.getBufferSize(), 0, status);
  push.setPages(pushPages, status);

  u32 registers[0x400] = {};
  registers[kMinimumRingBytes] = kSlots * kRecordBytes;
  tMappedRegisterBus window(registers, sizeof registers, 0, status);
  tStreamCircuitRegMap circuit(window, status);
  tAiFifoAdapterRegs fifoRegisters(window, status);
  tAI_FIFOAdapterPrimitive fifo(fifoRegisters, window);
  tKRX9AIInterruptDispatcher dispatcher(*bus.getAI(status));
  tKRX9AITranslator translator(*bus.getAIEngine(status), dispatcher);
  tKRX9InputTimingControllerPrimitive timing(*bus.getAIEngine(status), translator, dispatcher, fifo, nullptr, status);
  tPXIe_VX_AI_HWTSPErrorResolver resolver;
  tKRX9InputHWTSPControllerPrimitive stream(
      {push, 0, circuit, *bus.getDMAChannel(0, status), 4096, 256, resolver, bus.getDMAConfiguration()}, &timing,
      &timing, status);

  stream.setSettings({.valueBytes = 4, .valuesPerSample = kChannels, .skipCheckEnable = 1}, status);
  tZorbelInputHWTSPController* const controller = stream.getController(status);
  if (controller == nullptr) return state.SkipWithError("no controller");
  controller->attachDMAChannel(status);
  ring.allocate(controller->getRingBytes(), 0, status);
  controller->setSampleBuffer(ring, status);
  stream.start(status);
  if (status.isFatal()) return state.SkipWithError("not started");

  tProducer hardware{const_cast<volatile u32*>(push.getChannelData(0, status)),
                     static_cast<u32*>(ring.getSystemAddress(status))};
  iInputStream& input = stream;
  u32 values[kChannels];
  for (auto _ : state) {
    hardware.produce();
    input.read(1, kWaitForever, values, sizeof values, nullptr, status);
  }
  if (!status.isSuccess() || registers[kReleasedBytes] != kRecordBytes) state.SkipWithError("nothing was read");
}
BENCHMARK(SinglePointRead);

}  // namespace
}  // namespace nQelPellam100
