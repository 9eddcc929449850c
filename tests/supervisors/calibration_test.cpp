#include "platform/hosted/broker/byte_writer.h"
#include "supervisors/calibration/cal_source_supervisor.h"
#include "supervisors/calibration/temperature_supervisor.h"
#include "supervisors/timing/falun_cal_input_supervisor.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;

struct tSource : iPrimitiveInterface5 {
  void setValue(u32 value, tStatus2&) override { calls.push_back("value " + std::to_string(value)); }
  void setEnabled(u32 enabled, tStatus2&) override { calls.push_back("enabled " + std::to_string(enabled)); }

  std::vector<std::string> calls;
};

struct tSensor : iTemperatureSensorPrimitive {
  u32 readTemperatures(u32* values, u32 count, u32 sensorIndex, tStatus2&) override {
    ++reads;
    count = std::min(count, limit);
    for (u32 i = 0; i < count; ++i) values[i] = 100 * sensorIndex + i;
    return count;
  }

  u32 limit = 3;
  int reads = 0;
};

using CalibrationSupervisors = tSupervisorFixture;

TEST_F(CalibrationSupervisors, TheSourceGetsOnlyValuesThatWereSentWhileItIsReserved) {
  constexpr char kSource[] = "tCalSourceSupervisor";
  tSource source;
  publish<iPrimitiveInterface5>("CalSource", &source, 5);
  tCalSourceSettings settings;
  settings.identifier = identifier("CalSource", 5);
  tStatus2 status;
  hosted::tByteWriter wire;
  settings.writeExternal(wire, status.word());

  hosted::tTask task;
  auto* added =
      task.add("nQelVarnel100::tCalSourceSupervisor", "nQelVarnel100::tCalSourceSettings", wire.bytes(), status);
  ASSERT_NE(added, nullptr);
  EXPECT_THAT(control(*added, 920, packed(1)).status, FailsAt(kBadState, kSource, 213));
  // The block is looked for before the reservation.
  EXPECT_THAT(control(*added, 921).status, FailsAt(kBadPointer, kSource, 227));
  EXPECT_THAT(goTo(task, kCommitted), FailsAt(kNotSupported, kSource, 254));
  EXPECT_THAT(control(*added, 920).status, FailsAt(kBadPointer, kSource, 200));
  EXPECT_THAT(control(*added, 921).status, FailsAt(kBadPointer, kSource, 227));
  EXPECT_EQ(control(*added, 920, packed(u16{1})).status.getCode(), kBadState);
  control(*added, 920, packed(77));
  control(*added, 921, packed(1));
  goTo(task, kLinked);
  EXPECT_THAT(control(*added, 921, packed(0)).status, FailsAt(kBadState, kSource, 240));
  EXPECT_THAT(source.calls, ElementsAre("value 77", "enabled 1"));
}

TEST_F(CalibrationSupervisors, TemperaturesAreReadOnlyWhenTheAnswerFits) {
  constexpr char kSource[] = "tTemperatureSensorSupervisor";
  tSensor sensor;
  publish<iTemperatureSensorPrimitive>("TemperatureSensor", &sensor);
  tTemperatureSensorSettings settings;
  settings.identifier = identifier("TemperatureSensor");
  hosted::tTask task;
  auto& supervisor = add(task, kSource, settings);
  EXPECT_THAT(control(supervisor, 256, packed(1, 0), 8).status, FailsAt(kBadPointer, kSource, 243));

  // Later settings do not change the sensor.
  tStatus2 status;
  supervisor.configure(tTemperatureSensorSettings(), status);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  EXPECT_THAT(control(supervisor, 7).status, FailsAt(kNotSupported, kSource, 283));
  EXPECT_THAT(control(supervisor, 256, packed(1, 0)).status, FailsAt(kBadPointer, kSource, 243));
  for (const auto& in : {packed(3, 0), packed(0x3FFFFFFF, 0), packed(-1, 0), packed(1)}) {
    EXPECT_THAT(control(supervisor, 256, in, 15).status, FailsAt(kBadState, "tParameterBlockValidateHelper", 61));
  }
  EXPECT_EQ(sensor.reads, 0);

  EXPECT_EQ(control(supervisor, 256, packed(3, 1), 16).out, packed(3, 100, 101, 102));
  EXPECT_EQ(control(supervisor, 256, packed(1, 2), 8).out, packed(1, 200));
  sensor.limit = 0;
  EXPECT_EQ(control(supervisor, 256, packed(1, 2), 8).out, packed(0, 0));
  // Even then a single reading has its value word.
  std::vector<u8> in = packed(1, 2), answer(8);
  tDelegatingControlParameterBlock inBlock(in.data(), 8), outBlock(answer.data(), 8);
  supervisor.control(256, &inBlock, &outBlock, status);
  EXPECT_EQ(outBlock.getWrittenSize(), 8U);
  // Of several, only the values that the sensor filled are answered.
  sensor.limit = 2;
  in = packed(3, 1);
  answer.assign(16, 0xEE);
  tDelegatingControlParameterBlock severalIn(in.data(), 8), severalOut(answer.data(), 16);
  supervisor.control(256, &severalIn, &severalOut, status);
  EXPECT_EQ(severalOut.getWrittenSize(), 12U);
  EXPECT_EQ(answer, packed(2, 100, 101, 0xEEEEEEEE));

  setTStatus2(status, kBadState);
  supervisor.unreserve(status);
  EXPECT_FALSE(anyReserved());
  EXPECT_THAT(control(supervisor, 256, packed(1, 0), 8).status, FailsAt(kBadPointer, kSource, 243));
}

TEST_F(CalibrationSupervisors, TheCalibrationInputTakesTheTimingEngineBeforeItsOwnPrimitive) {
  // The engines are not published, and the calibration input's pool holds nothing.
  publish<tFalunCalAITimingEnginePrimitive>("CalibrationInput", nullptr);
  tFalunCalAITimingEngineSettings settings;
  settings.identifiers.timingEngines = identifier("TimingEngines");
  settings.identifiers.calibrationEngine = identifier("CalibrationInput");
  hosted::tTask task;
  add(task, "tFalunCalAITimingEngineSupervisor", settings);
  EXPECT_EQ(goTo(task, kReserved).getCode(), kResourceNotFound);
}

TEST_F(CalibrationSupervisors, ATaskThatRunsOutOfMemoryHoldsNothing) {
  tSensor sensor;
  publish<iTemperatureSensorPrimitive>("TemperatureSensor", &sensor);
  tTemperatureSensorSettings settings;
  settings.identifier = identifier("TemperatureSensor");
  failEachAllocation([&] {
    tStatus2 status;
    hosted::tTask task;
    auto* supervisor = task.add("nQelVarnel100::tTemperatureSensorSupervisor", settings, status);
    task.goTo(kConnected, status);
    EXPECT_EQ(anyReserved(), status.isNotFatal());
    if (status.isNotFatal()) status = control(*supervisor, 256, packed(2, 0), 12).status;
    EXPECT_THAT(status.getCode(), testing::AnyOf(kSuccess, kMemoryFull));
    return status.isSuccess();
  });
}

}  // namespace
}  // namespace nQelVarnel100
