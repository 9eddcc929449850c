#include "model/modules/scanning/pradis_devices.h"
#include "model/recipes/scanning_module.h"
#include "model/serial/spi_flash.h"
#include "platform/hosted/krx9/recorders.h"
#include "storage/board/temperature_sensor.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

constexpr u32 kChannelTable = model::kScanningModuleBase + 0x140;
constexpr u32 kSensor = model::kScanningModuleBase + 0x180;
constexpr u32 kBusy = 1 << 17;

class Pradis : public tDeviceFixture {
 protected:
  Pradis() : tDeviceFixture("8532") {}
};

TEST_F(Pradis, LoadsItsChannelTableFromTheFlash) {
  // In the section that is selected at first: behind the header, and each channel's record and word.
  constexpr u32 kTableOffset = 16 + 8 * 124 + 8 * 4;
  model::tStoreContents contents(model::tStoreFamily::kPradis);
  model::place(contents.data.at(model::kSecondCalibrationKey), kTableOffset,
               {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7});
  board.get<model::tSPIFlash>().replaceContents(contents.build());

  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(board.writesTo(kChannelTable),
              ElementsAre(0x1000A0, 0x1100A1, 0x1200A2, 0x1300A3, 0x1400A4, 0x1500A5, 0x1600A6, 0x1700A7));
  EXPECT_THAT(board.get<model::tPradisChannelTable>().entries, SizeIs(8));
  EXPECT_EQ(reservation("CalSource"), kSuccess);
}

TEST_F(Pradis, DoesNotOpenWhileTheTableStaysBusy) {
  board.stickHigh(kChannelTable, kBusy);
  EXPECT_EQ(open(), kHardwareTimeout);
  EXPECT_THAT(board.writesTo(kChannelTable), SizeIs(1));
}

TEST_F(Pradis, WaitsUpToASecondForEachEntryOfTheTable) {
  using namespace std::chrono_literals;
  auto& table = board.get<model::tPradisChannelTable>();
  // Near a second the stand-in clock moves some 8 ms for each look at the timer: inside the limit by more than that.
  table.busyTime = 985ms;
  board.clearRecord();
  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(board.writesTo(kChannelTable), SizeIs(8));
  ASSERT_EQ(close(), kSuccess);

  // Late is too late, even though the busy bit has cleared by the time it is looked at.
  table.busyTime = 1001ms;
  board.clearRecord();
  EXPECT_THAT(control(nDriverControl::kOpenWithValue, packed(u32{1})), FailsAt(-50152, "tHardwarePollingTimer", 62));
  EXPECT_THAT(board.writesTo(kChannelTable), SizeIs(1));
}

TEST_F(Pradis, PublishesNothingOfItsOwnWithoutItsStream) {
  hosted::dropKernelTransfer(5);  // the four counters' come first
  EXPECT_THAT(control(nDriverControl::kOpenWithValue, packed(u32{1})), FailsAt(kBadPointer, "tPradisDriver", 483));
  EXPECT_EQ(reservation("CounterResource", 3), kSuccess);
  EXPECT_EQ(reservation("DMAMappedIO"), kResourceNotFound);
  EXPECT_EQ(reservation("PXIe_VX_Accessory"), kResourceNotFound);
}

TEST_F(Pradis, ConvertsATemperatureForEachReading) {
  ASSERT_EQ(open(), kSuccess);
  auto& sensor = *get<tPrimitivePool<iTemperatureSensorPrimitive>>("TemperatureSensor").getPrimitive();
  board.get<model::tPradisSensor>().code = 0xFFE;
  u32 values[2] = {};
  tStatus2 status;
  EXPECT_EQ(sensor.readTemperatures(values, 2, 0, status), 2u);
  EXPECT_THAT(values, ElementsAre(0xFFFFFFFE, 0xFFFFFFFE));
  EXPECT_THAT(board.writesTo(kSensor), ElementsAre(0x116000, 0x6000, 0x6000));

  EXPECT_EQ(sensor.readTemperatures(values, 1, 1, status), 0u);
  EXPECT_THAT(status, FailsAt(kBadSelector, "tPradisTemperatureSensorPrimitive", 47));
  board.stickHigh(kSensor, kBusy);
  tStatus2 stuck;
  sensor.readTemperatures(values, 2, 0, stuck);
  EXPECT_EQ(stuck.getCode(), kHardwareTimeout);
}

}  // namespace
}  // namespace nQelVarnel100
