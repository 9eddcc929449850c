/*
 * Runs the drivers of the scanning module families against a modelled board and checks three
 * things: the register accesses they make, the resources they publish, and the errors that reach a
 * reading task. A shared fixture opens the device, builds a two-channel single-point task on it
 * and reads through it, while the tests change the model underneath by pulling the accessory,
 * dropping its power line or raising an interrupt. Where a test starts a task, the device must be
 * open first, and the task must have started before anything is read. Tests on register traffic
 * work on the board's record, cleared beforehand where earlier accesses could match.
 */
#include <qel/krx9/resource_names.h>

#include "accessories/supervisors/acc_supervisor.h"
#include "frame/device_codes.h"
#include "host/controller_input.h"
#include "model/accessories/port.h"
#include "model/controller/analog_input.h"
#include "model/modules/scanning/channel_interface.h"
#include "model/modules/scanning/scan_fifo.h"
#include "platform/hosted/krx9/recorders.h"
#include "platform/hosted/routing/routing.h"
#include "settings/accessory_settings.h"
#include "settings/channel_settings.h"
#include "settings/timing_settings.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlQueryAccessoryChanged = 802;

using namespace nDriverControl;
using namespace std::chrono_literals;
using host::tInputMode;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kCalAccessory[] = "PXIe_VX_CalAccessory";
// Routables are found by position: the input is 0, the four counters 1 to 4 and the PLL 5, which
// leaves 6 for the trigger lines.
constexpr u32 kTriggerLinesIndex = 6;
// Brisa's trigger lines accept this signal and Dunmar's refuse it, so one constant serves both
// expectations.
constexpr u32 kForbiddenSignal = 0x28000061;

// Holds the task and the two supervisors that tests talk to afterwards. Both pointers stay null
// until start() has run, so read() and accessorySupervisor are usable only after it.
class tScanningFixture : public tDeviceFixture {
 protected:
  using tDeviceFixture::tDeviceFixture;

  // Returns the code instead of asserting, because a refused route is the expected result for one
  // family.
  i32 route(u32 signal) {
    tStatus2 status;
    hosted::findRoutable(module.guid, kTriggerLinesIndex, status)->route(signal, 0, status);
    return status.getCode();
  }

  /// Starts a single-point task on an open device, with the accessory as it is now.
  template <class tSettings>
  void start(const std::string& family, tInputTimingData timing = host::inputTiming(tInputMode::kSinglePoint)) {
    // One status goes through every step of the build, and its code is printed if the task does
    // not start. The ASSERT macros return from start() alone; the calling test carries on after a
    // failure here.
    tStatus2 status;
    tAccSettings accessory;
    accessory.identifier = module.identifier("PXIe_VX_Accessory");
    // The task expects the default image, so plugging an accessory with a different image later
    // counts as a change.
    const model::tImage image = model::accessoryImage();
    accessory.expectedImage.assign(image);
    accessorySupervisor = host::addSupervisor(task, "tAccSupervisor", "tAccSettings", accessory, status);
    tSettings channels;
    host::addScanChannels(module, task, family, channels, {1, 2}, status);
    // The count of 2 must match the channel list {1, 2} given above and again in read().
    transfer = host::addInputTransfer(module, task, tInputMode::kSinglePoint, 2, status);
    tInputTimingControllerSettings settings;
    // The caller's timing reaches only the timing controller; the transfer is single-point
    // whatever is passed in.
    settings.data = timing;
    settings.parameters.identifier = module.identifier("AITimingController");
    host::addSupervisor(task, "tInputTimingControllerSupervisor", "tInputTimingControllerSettings", settings, status);
    ASSERT_TRUE(host::startTask(module, task, status)) << status.getCode();
    // One point is read before the test disturbs anything, so a later error comes from the
    // disturbance and not from a task that never ran. A finite run has already spent one of its
    // points here.
    ASSERT_EQ(read(), kSuccess);
  }

  // Each call starts with a fresh status, so the code returned belongs to this read and not to an
  // earlier one.
  i32 read(u32 points = 1) {
    tStatus2 status;
    host::readPoints(transfer, {1, 2}, points, status);
    return status.getCode();
  }

  // Runs even when an assertion has ended the test early, so a started task is still taken back to
  // initialized before the fixture's members are destroyed. Its status is ignored because a test
  // may have left the task in error on purpose.
  void TearDown() override {
    tStatus2 dropped;
    task.goTo(hosted::tTaskState::kInitialized, dropped);
  }

  model::tAccessoryPort& port = board.get<model::tAccessoryPort>();
  hosted::tTask task;
  iPrimitiveSupervisor* accessorySupervisor = nullptr;
  iPrimitiveSupervisor* transfer = nullptr;
};

// The module window starts at 0x38000 on every scanning family; only Brisa's posts through a register of its own.
struct tModuleWindow {
  // Also the suffix of the test's name, so it must be unique in the list and hold only letters,
  // digits or underscores.
  const char* model;
  // Offset from the window's start; 0 means the window's first register, not that there is none.
  u32 statusRegister;
};

struct ScanningModuleWindow : tScanningFixture, testing::WithParamInterface<tModuleWindow> {
  ScanningModuleWindow() : tScanningFixture(GetParam().model) {}
};

// Finds the first unbroken run of writes to the disable register and requires the very next access
// to be the family's posting read.
TEST_P(ScanningModuleWindow, PostsTheChannelInterfacesDisablesThroughTheFamilysStatusRegister) {
  constexpr u32 kModuleWindow = 0x38000;
  constexpr u32 kInterruptDisable = kModuleWindow + 0x230;
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  // A reset disables the old channel interface's interrupts.
  ASSERT_EQ(codeOf(nDriverControl::kSoftReset), kSuccess);
  const model::tAccesses accesses = board.accesses();
  const auto isDisable = [&](const model::tAccess& access) {
    return access.direction == model::tDirection::kWrite && access.offset == kInterruptDisable;
  };
  auto disable = std::find_if(accesses.begin(), accesses.end(), isDisable);
  ASSERT_NE(disable, accesses.end());
  while (disable != accesses.end() && isDisable(*disable)) ++disable;
  // The run may reach the end of the record, in which case there is no access left to dereference
  // below.
  ASSERT_NE(disable, accesses.end());
  // For 8562 this is 0x38000 + 0x8B4 = 0x388B4; for the others it is 0x38000 itself.
  EXPECT_THAT(*disable, R32(kModuleWindow + GetParam().statusRegister));
}

INSTANTIATE_TEST_SUITE_P(, ScanningModuleWindow,
                         testing::Values(tModuleWindow{"8562", 0x8B4}, tModuleWindow{"8564", 0},
                                         tModuleWindow{"8512", 0}, tModuleWindow{"8532", 0}, tModuleWindow{"8546", 0},
                                         tModuleWindow{"8548", 0}),
                         [](const auto& info) { return std::string(info.param.model); });

struct BrisaDriver : tScanningFixture {
  BrisaDriver() : tScanningFixture("8562") {}
};

TEST_F(BrisaDriver, ConnectsTheControllerToTheModule) {
  ASSERT_EQ(open(), kSuccess);
  // Offsets seen through a window count from its start, so 0x200D4 appears as 0xD4 - 0x88 = 0x4C.
  // The exact list also shows that 0x200A4, which lies in the same window, is left alone.
  EXPECT_THAT(board.writes({0x20088, 0x80}), ElementsAre(W8(0xD4 - 0x88, 0x27), W8(0xCE - 0x88, 0x20)));
  EXPECT_THAT(board.writes(), Contains(W16(0x20270 + 0x1A, 0x080C)));
  EXPECT_THAT(board.writesTo(0x3A208), ElementsAre(0x18));
  EXPECT_EQ(route(kForbiddenSignal), kSuccess);
  EXPECT_EQ(reservation("CalSource"), kResourceNotFound);
}

// Compares the whole slice in order, so an added, missing or swapped access fails even if the
// final register contents would be the same.
TEST_F(BrisaDriver, BuildsItsResourcesInOneConversationAcrossItsWindows) {
  board.clearRecord();
  ASSERT_EQ(open(), kSuccess);
  // From the first trigger write to the FPGA version read that follows the resources.
  const model::tAccesses all = board.accesses();
  const auto first = std::ranges::find(all, model::tAccess{model::tDirection::kWrite, 8, 0x200D4, 0x27});
  // The version read marks the end and is itself left out of the slice. If the first write is not
  // found, both iterators are at the end, the slice is empty and the comparison fails.
  const auto last = std::find(first, all.end(), model::tAccess{model::tDirection::kRead, 32, 0x38004, 0x10021116});
  constexpr u32 kAI = 0x20270;
  // Same address as kModule: the rows use this name for offsets from 0x2000 up and the other for
  // the low blocks.
  constexpr u32 kEndpoint = 0x38000;
  constexpr u32 kModule = 0x38000;
  // The status-push entries carry a register offset in their low bits: 0xC0000514 is 0xC0000000 |
  // 0x514, and 0x80000518 is 0x80000000 | 0x518, both registers of the digital input at 0x500.
  EXPECT_THAT(
      model::tAccesses(first, last),
      ElementsAre(
          // Trigger lines to the module, analog-input engine, endpoint, each with its posting read.
          W8(0x200D4, 0x27), W8(0x200CE, 0x20), R32(0x200DC), W16(kAI + 0x1A, 0x80C), R32(kAI + 0x4),
          W32(kEndpoint + 0x2208, 0x18), W32(kEndpoint + 0x2204, 1), R32(kEndpoint + 0x2200),
          // The module window; the engine's dispatcher, timing and single point.
          R32(kModule + 0x8B4), W16(kAI + 0x78, 2), R32(kAI + 0x4), W16(kAI + 0x78, 1), W32(kAI + 0x44, 1),
          W32(kAI + 0x70, 0xFFFFFFFF), W16(kAI + 0x78, 0x10), R32(kAI + 0x4), W16(kAI + 0x78, 4), R32(0x3C814),
          // The channel interface.
          R32(kModule + 0x210), W32(kModule + 0x228, 1), W32(kModule + 0x22C, 1), W32(kModule + 0x228, 2),
          W32(kModule + 0x22C, 2), W32(kModule + 0x228, 8), W32(kModule + 0x22C, 8),
          // Status push: disabled, sized, given its pages.
          W32(kEndpoint + 0x2004, 2), R32(kEndpoint + 0x2000), R32(kEndpoint + 0x2000), W32(kEndpoint + 0x200C, 1),
          W32(kEndpoint + 0x2008, 0x6000),
          // The accessory on the module's own blocks, its status words pushed, its detection armed.
          W8(kModule + 0x412, 0xB2), W8(kModule + 0x414, 0), W8(kModule + 0x416, 0x40), W32(kModule + 0x510, 0),
          W32(kModule + 0x514, 0), W32(kModule + 0x518, 1), W32(kModule + 0x518, 0x10001),
          W32(kModule + 0x514, 0x80000000), W32(kEndpoint + 0x2400, 0xC0000514), W32(kEndpoint + 0x2404, 0x80000518),
          W32(kEndpoint + 0x2408, 0), W32(kEndpoint + 0x2004, 1), W32(kEndpoint + 0x2080, 2), R32(kEndpoint + 0x2080),
          W32(kEndpoint + 0x2080, 1), W32(kModule + 0x520, 0xC0000000), W32(kModule + 0x528, 2),
          W32(kModule + 0x528, 0xA), W32(kModule + 0x524, 0xA3), R32(kModule + 0x510), W32(kModule + 0x514, 0),
          R8(kModule + 0x40C), R32(kModule + 0x510), W32(kModule + 0x514, 0x80000000),
          // The accessory's control line pulsed.
          W32(kModule + 0x544, 0), R32(kModule + 0x540), W32(kModule + 0x544, 0x40000000), R32(kModule + 0x540),
          W32(kModule + 0x544, 0), R32(kModule + 0x540)));
}

TEST_F(BrisaDriver, PublishesTheCalibrationAccessoryOnlyWhileToldTo) {
  EXPECT_THAT(control(kPublishAccessory), FailsAt(kBadPointer, "tBrisaDriver", 1079));
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  // With no accessory plugged, publishing succeeds but creates nothing, which is why the same code
  // can succeed again after the plug.
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), kResourceNotFound);

  port.plug();
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), kSuccess);
  // A set already exists, so a second publish is refused until a withdraw.
  EXPECT_EQ(codeOf(kPublishAccessory), kBadPointer);

  // The set outlives a reset, unpublished.
  EXPECT_EQ(codeOf(kSoftReset), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), kResourceNotFound);
  EXPECT_EQ(codeOf(kPublishAccessory), kBadPointer);
  // After a reset the name cannot be reserved, yet the old set still blocks a publish; withdrawing
  // first clears the way.
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), kSuccess);
}

TEST_F(BrisaDriver, PublishesNoCalibrationAccessoryWhileThePowerLineIsDown) {
  port.plug();
  ASSERT_EQ(open(), kSuccess);
  port.setPowerGood(false);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), kResourceNotFound);
  // Nothing was built that a second code would find.
  port.setPowerGood(true);
  // Success is the proof: had the first attempt left a set behind, this would return kBadPointer.
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), kSuccess);
}

// One task at a time calibrates through the accessory; the next is refused until it lets go.
TEST_F(BrisaDriver, LendsTheCalibrationAccessoryToOneTaskAtATime) {
  port.plug();
  ASSERT_EQ(open(), kSuccess);
  ASSERT_EQ(codeOf(kPublishAccessory), kSuccess);
  tStatus2 status;
  auto identifier = module.identifier(kCalAccessory);
  iResourcePool* const global = tResourcePool::instance(status);
  ASSERT_NE(global->reserveResource(identifier, nullptr, status), nullptr);
  // The refusal is kResourceReserved, not kResourceNotFound: the accessory stays published while
  // it is lent.
  EXPECT_EQ(reservation(kCalAccessory), kResourceReserved);
  global->releaseResource(identifier, nullptr, status);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(reservation(kCalAccessory), kSuccess);
}

// Plugs before opening, so the accessory is present when start() takes its expected image. The
// constructor uses EXPECT because ASSERT returns from its function, which a constructor does not
// allow.
struct CorvoDriverThreaded : tScanningFixture {
  CorvoDriverThreaded() : tScanningFixture("8564") {
    port.plug();
    EXPECT_EQ(open(), kSuccess);
  }
  void start(tInputTimingData timing = host::inputTiming(tInputMode::kSinglePoint)) {
    // The qualified name is needed: this start() hides the fixture's template of the same name.
    tScanningFixture::start<tCorvoChannelInterfaceSettings>("Corvo", timing);
  }
};

TEST_F(CorvoDriverThreaded, APullThatTakesThePowerLineDownEndsAWaitingRead) {
  start();
  hosted::tThread hand([&] {
    hosted::advance(3ms);
    port.pull();
    // The power line is what ends the read; a pull by itself is only counted, as the next test
    // shows.
    port.setPowerGood(false);
  });
  EXPECT_EQ(read(900), kAccessoryAbsent);
}

TEST_F(CorvoDriverThreaded, APullAloneIsOnlyCountedUntilAnotherAccessoryComes) {
  start();
  port.pull();
  EXPECT_EQ(read(5), kSuccess);
  u32 changed = 0;
  tDelegatingControlParameterBlock out(&changed, sizeof changed);
  tStatus2 status;
  // The count comes back through the output block into changed, which starts at 0, so a query that
  // writes nothing fails the check below.
  accessorySupervisor->control(kControlQueryAccessoryChanged, nullptr, &out, status);
  EXPECT_EQ(changed, 1u);

  // Image 2 differs from the default image that the running task expects.
  port.plug(model::accessoryImage(2));
  EXPECT_EQ(read(900), kAccessoryChanged);
}

TEST_F(CorvoDriverThreaded, AnOverflowReachesTheReader) {
  start();
  {
    // Held only for this block, so the read below is not made with the board locked.
    const auto lock = board.lock();
    board.get<model::tScanFifo>().interrupts.raise(model::tScanFifo::kOverflow);
  }
  EXPECT_EQ(read(5), kSinglePointOverflow);
}

TEST_F(CorvoDriverThreaded, ALostReferenceClockReachesTheReader) {
  tInputTimingData timing = host::inputTiming(tInputMode::kSinglePoint);
  // Set before the start, because the timing is handed over when the task is built.
  timing.externalReference = 1;
  start(timing);
  hosted::notifyObservers(get<iPLLPrimitive>(nResourceNames::kPLLResource), kPLLUnlocked);
  EXPECT_EQ(read(5), kPLLUnlocked);
}

// The end of the run aborts the channels and stops nothing: the engine is left as the run left it.
TEST_F(CorvoDriverThreaded, TheEndOfAFiniteRunHaltsTheChannels) {
  tInputTimingData timing = host::inputTiming(tInputMode::kSinglePoint);
  timing.sampleMode = 2;
  timing.totalCount = 3;
  start(timing);
  // One of the three points was read in start(), so the run is still under way here.
  EXPECT_TRUE(board.get<model::tChannelInterface>().isRunning());
  hosted::advance(5ms);
  EXPECT_FALSE(board.get<model::tChannelInterface>().isRunning());
  EXPECT_TRUE(board.get<model::tAnalogInput>().isArmed());
}

// Neither plugs nor opens, unlike the Corvo fixture, since the tests below differ in whether they
// need either.
struct DunmarDriverThreaded : tScanningFixture {
  DunmarDriverThreaded() : tScanningFixture("8512") {}
};

TEST_F(DunmarDriverThreaded, HasACalibrationSourceAndAForbiddenRoute) {
  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(board.writesTo(0x200A4), ElementsAre(0));
  EXPECT_EQ(reservation("CalSource"), kSuccess);
  EXPECT_EQ(route(kForbiddenSignal), kRouteForbidden);
}

TEST_F(DunmarDriverThreaded, APowerTripOnTheControllersLinesReachesTheReader) {
  port.plug();
  ASSERT_EQ(open(), kSuccess);
  start<tDunmarChannelInterfaceSettings>("Dunmar");
  // The accessory stays plugged, so the power line alone must produce the error.
  port.setPowerGood(false);
  EXPECT_EQ(read(5), kAccessoryAbsent);
}

TEST_F(DunmarDriverThreaded, AnnouncesARebootHalfASecondAhead) {
  ASSERT_EQ(open(), kSuccess);
  std::vector<hosted::tTime> times;
  bool announced = false;
  board.observe([&](const model::tAccess& access) {
    // Stays true once the announcement is seen, so times[0] is the announcement itself and
    // times[1] the access that follows it.
    announced = announced || (access.offset == 0x38180 && access.value == 1);
    if (announced) times.push_back(board.schedule().now());
  });
  EXPECT_EQ(codeOf(kResetWithReboot), kSuccess);
  // Removes the observer, which refers to this test's locals, before an assertion can return and
  // destroy them.
  board.observe({});
  ASSERT_GE(times.size(), 2u);
  EXPECT_GE(times[1] - times[0], 500ms);
  EXPECT_LT(times[1] - times[0], 510ms);
}

TEST_F(DunmarDriverThreaded, ARebootWhileClosedRemovesItForGood) {
  EXPECT_THAT(control(kResetWithReboot), FailsAt(kDeviceRemoved, "tPXIe_VXDriver", 704));
  EXPECT_THAT(board.accesses(), IsEmpty());
  // Opening still succeeds; the removal shows only when a resource is reserved or a control code
  // is sent.
  EXPECT_EQ(open(), kSuccess);
  EXPECT_EQ(reservation("ChannelInterface"), kDeviceRemoved);
  EXPECT_THAT(control(kSoftReset), FailsAt(kDeviceRemoved, "tPXIe_VXDriver", 447));
}

}  // namespace
}  // namespace nQelVarnel100
