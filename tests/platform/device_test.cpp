/*
 * Runs a minimal driver against simulated hardware, with the platform's clock standing in for real
 * time. Writing a delay sets the hardware's due time; when the clock reaches it the line is
 * asserted, the check callback claims the interrupt, and the service callback acknowledges it and
 * signals the event a test waits on. Delivery happens when a thread waits or yields, not at the
 * moment the line rises. The fixture owns one driver, while the threaded test builds one in each
 * thread.
 */
#include "platform/hosted/hrt/device.h"

#include <qel/hrt/register_access.h>
#include <qel/hrt/sync.h>
#include <qel/hrt/thread.h>
#include <qel/kernel/locks.h>
#include <qel/kernel/memory_manager.h>
#include <qel/krx9/factories.h>
#include <qel/status/codes.h>

#include "tests/support/platform_fixture.h"

using namespace std::chrono_literals;
using namespace testing;

namespace {

/// Interrupts as many microseconds after a write to kDelay as were written, until kCount is read.
struct tAlarmClock : hosted::iHardware {
  static constexpr u32 kDelay = 0x10;
  static constexpr u32 kCount = 0x20;

  u64 read(u32 offset, u32 bytes) override {
    // Other registers answer with their offset and access width, so a test can see both: two bytes
    // at 0x42 read as 0x4202.
    if (offset != kCount) return offset << 8 | bytes;
    // Reading the count is the acknowledgement that drops the line; without it the line would stay
    // asserted after the service call.
    ringing = false;
    return ++acknowledged;
  }
  void write(u32, u32, u64 value) override {
    due = hosted::now() + std::chrono::microseconds(value);
    // A delay of 0 is due already, so the line has to rise within the write itself. The change is
    // announced last, once due time and line agree.
    advanceTo(hosted::now());
    changed();
  }
  void advanceTo(hosted::tTime time) override {
    if (time < due) return;
    ringing = true;
    // Clearing the due time makes one write ring once, however often the clock moves afterwards.
    due = hosted::kNever;
  }
  hosted::tTime nextEvent() const override { return due; }
  bool interruptAsserted() const override { return ringing; }

  hosted::tTime due = hosted::kNever;
  bool ringing = false;
  u32 acknowledged = 0;
};

/// The least driver for it.
struct tAlarmDriver {
  struct tCheck : iInterruptCheckCallback {
    bool call() override { return claims; }
    bool claims = true;
  };
  struct tService : iInterruptServiceCallback {
    u32 call() override {
      EXPECT_EQ(KeGetCurrentIrql(), kDispatchLevel);
      EXPECT_EQ(hosted::currentContext(), hosted::tContext::kInterrupt);
      // The count is stored before the signal, so a thread woken by the event finds the new value.
      count = readRegister<u32>(driver->registers + tAlarmClock::kCount);
      driver->rang->signal(nullptr);
      return 1;
    }
    tAlarmDriver* driver;
    std::atomic<u32> count = 0;
  };

  tAlarmDriver() {
    // The service callback follows this pointer, so it must be set before the connection lets an
    // interrupt in.
    service.driver = this;
    connection = platform->connectInterrupt(iPlatformDevice::kAnyInterrupt, 1, &check, &service, nullptr);
  }
  ~tAlarmDriver() {
    // Disconnecting comes first because the service callback uses the mapping and the event, which
    // are given up next.
    platform->disconnectInterrupt(&connection, nullptr);
    MmUnmapIoSpace(registers, 0x100);
    device.releasePlatformDevice(platform, nullptr);
    syncClose(rang, nullptr);
  }
  void ringAfter(u32 microseconds) {
    // The reset must precede the write: a delay of 0 may ring at once, and a reset after it would
    // wipe out the signal.
    rang->reset(nullptr);
    writeRegister<u32>(registers + tAlarmClock::kDelay, microseconds);
  }

  // Members are initialized in this order and depend on it: the device takes the hardware, the
  // platform device comes from the device, and the mapping needs its address.
  tAlarmClock hardware;
  hosted::tDevice device{{.properties = {{kDeviceIdentifierProperty, 0x1234}}}, &hardware};
  iPlatformDevice* platform = device.acquirePlatformDevice(nullptr);
  u8* registers = static_cast<u8*>(MmMapIoSpace(platform->getAddress(0, 1, 2, nullptr), 0x100, kNonCached));
  iSync* rang = syncOpen({.type = tSyncParameters::kCompletionEvent}, nullptr);
  tCheck check;
  tService service;
  u64 connection;
};

struct Device : tPlatformFixture {
  tAlarmDriver driver;
};
using DeviceDeathTest = Device;
using ThreadedDevices = tPlatformFixture;

TEST_F(Device, IsFoundInTheTreeByItsHandle) {
  i32 status = 0;
  iDevice* node = iDeviceTree::getDeviceTree()->getDevice(driver.device.handle(), &status);
  EXPECT_EQ(node->getKind(kDeviceKindKey, &status), kPciDeviceKind);
  EXPECT_EQ(node->getProperty(kDeviceIdentifierProperty, &status), 0x1234u);
  EXPECT_EQ(iDeviceTree::getDeviceTree()->getDevice(driver.device.handle() + 1, &status), nullptr);
  EXPECT_EQ(status, kResourceNotFound);
}

TEST_F(Device, SeesOffsetAndWidthOfAccessesInsideTheMapping) {
  EXPECT_EQ(readRegister<u16>(driver.registers + 0x42), 0x4202);
  // Eight bytes at 0xF8 end exactly at the mapping's last byte, 0xFF. The next offset, 0x100, is
  // outside: it reads as all ones and is recorded as a violation.
  EXPECT_EQ(readRegister<u64>(driver.registers + 0xF8), 0xF808u);
  EXPECT_EQ(readRegister<u32>(driver.registers + 0x100), 0xFFFFFFFF);
  EXPECT_THAT(hosted::takeViolations(), ElementsAre(HasSubstr("outside any mapping")));
}

TEST_F(Device, AMappedIOWindowMustNotOutliveTheMappingOfItsRegisters) {
  using nQelKRX9R100::tMappedIOResourceFactory;
  const u64 bar = driver.platform->getAddress(0, 1, 2, nullptr);
  tStatus2 status;
  const auto window = [&](u64 offset) {
    return tMappedIOResourceFactory::create(bar + offset, 0x40, 0, 0, 0, 0, 0, status);
  };
  // The driver maps 0x100 bytes, so a window starting at 0x100 lies wholly beyond them.
  tMappedIOResourceFactory::destroy(window(0x100), status);
  EXPECT_THAT(hosted::takeViolations(), ElementsAre(HasSubstr("not mapped")));

  // A second mapping may go while the driver's own still covers the window, but not once it alone does.
  for (const u64 offset : {0x40, 0x400}) {
    void* const second = MmMapIoSpace(bar, 0x1000, kNonCached);
    auto* const resource = window(offset);
    // The window at 0x40 ends at 0x80, inside the driver's own 0x100 bytes, and stays covered. The
    // one at 0x400 was covered by the second mapping alone, so removing that is a violation.
    MmUnmapIoSpace(second, 0x1000);
    tMappedIOResourceFactory::destroy(resource, status);
    EXPECT_THAT(hosted::takeViolations(), offset < 0x100 ? Matcher<std::vector<std::string>>(IsEmpty())
                                                         : ElementsAre(HasSubstr("removed while")));
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(DeviceDeathTest, ARawPointerIntoTheMappingFaults) {
  // The mapped address is only a token for the register functions; touching it directly ends the
  // process, hence the death test.
  EXPECT_DEATH(*static_cast<volatile u8*>(driver.registers) = 1, "");
}

TEST_F(Device, InterruptWaitsForAPassiveThreadToPause) {
  tKSpinLock lock = {};
  // The line rises here at once, but neither the relax under the lock nor the release delivers the
  // interrupt. Only the yield does, and the thread is then back in the caller's context.
  driver.ringAfter(0);
  const tIrql level = KeAcquireSpinLockRaiseToDpc(&lock);
  tThreadUtility::relax();
  KeReleaseSpinLock(&lock, level);
  EXPECT_EQ(driver.service.count, 0u);
  tThreadUtility::yield(nullptr, nullptr);
  EXPECT_EQ(driver.service.count, 1u);
  EXPECT_EQ(hosted::currentContext(), hosted::tContext::kCaller);
}

TEST_F(Device, AWaitEndsAtTheInterruptOrAtItsLimit) {
  driver.ringAfter(250);
  // The limit is in milliseconds, yet the clock stops at 250us, where the interrupt ends the wait.
  EXPECT_TRUE(driver.rang->wait(10'000, nullptr));
  EXPECT_EQ(hosted::now(), 250us);

  driver.check.claims = false;
  driver.ringAfter(250);
  i32 status = 0;
  // Unclaimed, the interrupt never signals, so the full 45 seconds pass after the 250us already on
  // the clock. Running out of time returns false but is no error.
  EXPECT_FALSE(driver.rang->wait(45'000, &status));
  EXPECT_EQ(hosted::now(), 45s + 250us);
  EXPECT_EQ(status, 0);
}

TEST_F(Device, AnInterruptThatCannotBeTakenYetWaitsForItsTurn) {
  // A line that the check does not claim is offered again once time has passed.
  driver.check.claims = false;
  driver.ringAfter(0);
  tThreadUtility::yield(nullptr, nullptr);
  EXPECT_EQ(driver.service.count, 0u);
  driver.check.claims = true;
  tThreadUtility::yield(nullptr, nullptr);
  EXPECT_EQ(driver.service.count, 1u);

  // One raised while nothing is connected is kept until something is.
  driver.platform->disconnectInterrupt(&driver.connection, nullptr);
  // No service callback can run now, so the count stays at 1 until the new connection is made and
  // the next yield delivers this one.
  driver.device.raiseInterrupt();
  tThreadUtility::yield(nullptr, nullptr);
  driver.connection =
      driver.platform->connectInterrupt(iPlatformDevice::kAnyInterrupt, 1, &driver.check, &driver.service, nullptr);
  tThreadUtility::yield(nullptr, nullptr);
  EXPECT_EQ(driver.service.count, 2u);
}

TEST_F(ThreadedDevices, EachCallerGetsAllItsInterruptsOnTime) {
  std::vector<hosted::tThread> callers;
  // The repeated 110 makes two drivers due at the same instant. All periods lie well below the
  // one-millisecond limit of the wait.
  for (u32 period : {30, 70, 110, 110}) {
    callers.emplace_back([period] {
      tAlarmDriver driver;
      for (u32 round = 1; round <= 100; ++round) {
        driver.ringAfter(period);
        ASSERT_TRUE(driver.rang->wait(1, nullptr));
        ASSERT_EQ(driver.service.count, round);
        // Exact equality means the clock may not run on while a woken caller is still working: ten
        // rounds of 30us must show 300us, whatever the other threads wait for.
        ASSERT_EQ(hosted::now(), round * period * 1us);
      }
    });
  }
}

}  // namespace
