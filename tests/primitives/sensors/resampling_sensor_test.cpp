#include "primitives/sensors/resampling_sensor.h"

#include "model/modules/resampling/temperature_sensors.h"
#include "platform/hosted/kernel/clock.h"
#include "regmaps/modules/interfaces/temp_sensor_interface.h"
#include "regmaps/modules/resampling/temp_sensor_interface.h"
#include "tests/support/module_block_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ResamplingSensor : public tModuleBlockFixture {
 protected:
  static constexpr u32 kBlock = kModule + 0x200;

  ResamplingSensor() { serve(*sensor); }

  void setTooHot(bool tooHot) {
    hardware.setTooHot(1, tooHot);
    hosted::settle();
  }

  model::tTemperatureSensors& hardware = board.add<model::tTemperatureSensors>(kBlock, endpoint, 2);
  tOwned<iPXIe8676_TempSensorInterfaceRegMap> registers =
      makeTempSensorInterfaceRegMapInterface(addMap<tTempSensorInterfaceRegMap>(kBlock), status);
  tOwned<tResamplingVibrexTemperatureSensorPrimitive> sensor =
      make<tResamplingVibrexTemperatureSensorPrimitive>(status, *registers, 2, status);
};

TEST_F(ResamplingSensor, AReadingIsWidenedAndCarriesTheFlagOnce) {
  hardware.codes[1] = 0x200;
  setTooHot(true);
  setTooHot(false);
  u32 values[2] = {};
  EXPECT_EQ(sensor->readTemperatures(values, 2, 1, status), 2u);
  EXPECT_THAT(values, ElementsAre(0x1FE00, 0xFE00));

  EXPECT_EQ(sensor->readTemperatures(values, 1, 2, status), 0u);
  EXPECT_THAT(status, FailsAt(kBadSelector, "tResamplingVibrexTemperatureSensorPrimitive", 63));
}

TEST_F(ResamplingSensor, TheAlarmFiresIsTakenAndFiresAgain) {
  sensor->enableAlarms(status);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(sensor->takeAlarms(0xF, status), 0u);
    setTooHot(true);
    EXPECT_EQ(sensor->takeAlarms(0x3, status), 0x3u);
    setTooHot(false);
    EXPECT_EQ(sensor->takeAlarms(0x3, status), 0x3u) << "it still lasted at the previous call";
    EXPECT_EQ(sensor->takeAlarms(0xF, status), 0xCu);
  }
}

TEST_F(ResamplingSensor, AFirstUserHearsNothingOfTheAlarmsOfTheLastSession) {
  sensor->enableAlarms(status);
  setTooHot(true);
  setTooHot(false);
  sensor->disableAlarms(status);
  sensor->enableAlarms(status);
  EXPECT_EQ(sensor->takeAlarms(0x3, status), 0u);
}

TEST_F(ResamplingSensor, TheAlarmIsOnFromTheFirstUserToTheLast) {
  setTooHot(true);
  for (int round = 0; round < 2; ++round) {
    sensor->enableAlarms(status);
    sensor->enableAlarms(status);
    sensor->disableAlarms(status);
    EXPECT_THAT(takeWrites(kBlock), ElementsAre(W32(4, 1), W32(0, 2), W32(4, 2)));
    sensor->disableAlarms(status);
    EXPECT_THAT(takeWrites(kBlock), ElementsAre(W32(0, 4), W32(4, 4), W32(4, 1)));
  }

  sensor->enableAlarms(status);
  sensor->enableAlarms(status);
  EXPECT_EQ(sensor->takeAlarms(1, status), 1u);
  detachInterrupts();
  sensor.reset();
  EXPECT_FALSE(hardware.isAlarmEnabled(0) || hardware.isAlarmEnabled(1));
}

// A user whose enable met an error is counted all the same, and its disable is the one that switches off.
TEST_F(ResamplingSensor, AnEnableThatMeetsAnErrorStillCountsItsUser) {
  tStatus2 failed;
  setTStatus2(failed, kBadState);
  sensor->enableAlarms(failed);
  sensor->enableAlarms(status);
  sensor->disableAlarms(status);
  EXPECT_THAT(takeWrites(kBlock), IsEmpty());
  sensor->disableAlarms(status);
  EXPECT_THAT(takeWrites(kBlock), ElementsAre(W32(0, 4), W32(4, 4)));
}

using ResamplingSensorThreaded = ResamplingSensor;

// Two channel primitives that commit or uncommit at once switch the alarm on once and off once.
TEST_F(ResamplingSensorThreaded, TwoUsersAtOnceSwitchTheAlarmOnOnceAndOffOnce) {
  const auto both = [&](void (tResamplingVibrexTemperatureSensorPrimitive::*step)(tStatus2&)) {
    hosted::tThread other([&] {
      tStatus2 own;
      ((*sensor).*step)(own);
      EXPECT_EQ(own.getCode(), kSuccess);
    });
    ((*sensor).*step)(status);
  };
  for (int round = 0; round < 2; ++round) {
    both(&tResamplingVibrexTemperatureSensorPrimitive::enableAlarms);
    EXPECT_THAT(takeWrites(kBlock), ElementsAre(W32(0, 2), W32(4, 2)));
    both(&tResamplingVibrexTemperatureSensorPrimitive::disableAlarms);
    EXPECT_THAT(takeWrites(kBlock), ElementsAre(W32(0, 4), W32(4, 4)));
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
