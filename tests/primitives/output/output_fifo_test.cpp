/*
 * Programs each FIFO mode from 1 to 3 through a newly built chain of engine, translator and
 * dispatcher, and looks for the mode in the register writes.
 */
#include "primitives/output/output_fifo.h"
#include "bus/interrupts/source_dispatcher.h"
#include "regmaps/controller/ao.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::Contains;

using OutputFIFO = tPlatformFixture;

// The out-timer sits at 0x70 of the engine; the FIFO mode is bits 15:14 of its register 0x1C.
TEST_F(OutputFIFO, TakesEveryModeUpToThree) {
  for (const i32 mode : {1, 2, 3}) {
    tRecordingBus bus;
    tStatus2 status;
    tAO engine{bus, status};
    tAOEngineRecord record{engine, engine.outTimer};
    tKRX9AOTranslator translator{record};
    // An empty table is enough, as no interrupt is dispatched here.
    const tInterruptSourceTable sources{};
    tInterruptSourceDispatcher dispatcher{bus, 0, sources};
    tKRX9OutputFIFOPrimitive fifo{record, translator, dispatcher};
    tOutputTimingData settings;
    settings.fifoMode = mode;
    fifo.attachSettings(&settings);
    fifo.programFIFOMode(status);
    EXPECT_EQ(status.getCode(), kSuccess) << "mode " << mode;
    // The address is 0x70 + 0x1C = 0x8C, and mode 3 gives 0xC000. Other writes are allowed around
    // this one.
    EXPECT_THAT(bus.take(), Contains(W32(0x8C, static_cast<u32>(mode) << 14))) << "mode " << mode;
  }
}

}  // namespace
}  // namespace nQelPellam100
