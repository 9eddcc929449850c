// What a register write through a map costs, next to the same masked store and fence written by hand. The window is
// plain memory, and the value changes on every pass so that every pass stores.

#include <benchmark/benchmark.h>
#include <qel/hrt/register_access.h>

#include "registers/mapped_register_bus.h"
#include "regmaps/modules/scanned/corvo_set.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kOffset = 0x8A4;
constexpr u32 kFieldMask = 0xF;

struct tDevice {
  // Fails the run unless the last pass reached the window.
  void check(benchmark::State& state, u32 lastValue) const {
    if (status.isFatal() || window[kOffset / 4] != (lastValue & kFieldMask)) state.SkipWithError("nothing was stored");
  }

  u32 window[0x400] = {};
  tStatus2 status;
  tMappedRegisterBus bus{window, sizeof window, 0, status};
  tCorvoModuleRegMaps maps{bus, status};
};

void StoreByHand(benchmark::State& state) {
  tDevice device;
  volatile u32* target = &device.window[kOffset / 4];
  u32 cache = 0;
  u32 value = 0;
  benchmark::DoNotOptimize(&cache);
  for (auto _ : state) {
    cache = (cache & ~kFieldMask) | (++value & kFieldMask);
    *target = cache;
    fullFence();
  }
  device.check(state, value);
}
BENCHMARK(StoreByHand);

void TypedFieldWrite(benchmark::State& state) {
  tDevice device;
  u32 value = 0;
  for (auto _ : state) device.maps.reg8A4.writeBits3To0(++value, device.status);
  device.check(state, value);
}
BENCHMARK(TypedFieldWrite);

void WriteById(benchmark::State& state) {
  tDevice device;
  u32 id = makeFieldId(device.maps.reg8A4.getIndex(), 1);
  benchmark::DoNotOptimize(id);
  u32 value = 0;
  for (auto _ : state) device.maps.writeFieldById(id, ++value & kFieldMask, device.status);
  device.check(state, value);
}
BENCHMARK(WriteById);

}  // namespace
}  // namespace nQelPellam100
