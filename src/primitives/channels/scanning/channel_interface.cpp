/*
 * Drives the channel-interface block through one-bit commands that complete by interrupt. A commit
 * programs the modules and then issues command 1, which first waits out the last run's command 2,
 * restarts the event count and begins a run; stop, abort and uncommit issue command 2. The issuing
 * thread writes a command and may block on its tCommandCompletion, while handleInterrupt
 * acknowledges the done bit and signals that completion. The halt latch ties the two sides
 * together: it decides whether command 2 is still to be written, whether command 8 is allowed, and
 * whether a start needs a new command 1.
 */
#include "primitives/channels/scanning/channel_interface.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "frame/rollback.h"
#include "regmaps/modules/scanned/channel_interface_control.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tChannelInterfacePrimitive";

// A command has the same bit in the command register and in the three interrupt registers.
constexpr u32 kCommandOne = 1 << 0;
constexpr u32 kCommandTwo = 1 << 1;
constexpr u32 kTEDSTransfer = 1 << 2;
constexpr u32 kCommandEight = 1 << 3;

// The module's status word.
constexpr u16 kCommandOneDone = 1 << 3;
constexpr u16 kCommandTwoDone = 1 << 4;
constexpr u16 kTEDSTransferDone = 1 << 5;
constexpr u16 kCommandEightDone = 1 << 6;
// Has no command bit. It is acknowledged through the notification register, not through
// interruptAcknowledge.
constexpr u16 kCountedEvent = 1 << 7;

constexpr tPoll kIdlePoll = {.limit = 10000_ms,
                             .pause = sleeping(10),
                             .onTimeout = kHandshakeTimeout,
                             .leaveOnError = true,
                             .origin = {"tChannelInterfacePrimitive", __LINE__}};

}  // namespace

tChannelInterfacePrimitive::tChannelInterfacePrimitive(tChannelInterfaceControlRegs& registers, bool simulated,
                                                       tStatus2& status)
    : registers_(registers), commandOne_(simulated), commandTwo_(simulated), commandEight_(simulated) {
  commandOne_.open(status);
  commandTwo_.open(status);
  commandEight_.open(status);
  if (!simulated) pollUntil(kIdlePoll, status, [&] { return registers_.state.readBusy(status) == 0; });
  if (status.isFatal()) return;

  // Acknowledged before it is enabled, so that a completion left over from earlier use does not
  // interrupt at once.
  for (const u32 command : {kCommandOne, kCommandTwo, kCommandEight}) {
    registers_.interruptAcknowledge.writeDirect(command, status);
    registers_.interruptEnable.writeDirect(command, status);
  }
}

tChannelInterfacePrimitive::~tChannelInterfacePrimitive() {
  // Each write gets a status of its own, so one that fails does not keep the other interrupts
  // enabled.
  for (const u32 command : {kCommandEight, kCommandTwo, kCommandOne}) {
    runDiscarded([&](tStatus2& step) { registers_.interruptDisable.writeDirect(command, step); });
  }
  runDiscarded([&](tStatus2& step) { registers_.readStatusRegister(step); });
}

void tChannelInterfacePrimitive::commit(tStatus2& status) {
  modules_.commitAll(status);
  issueCommandOne(status);
  // Timed from the completion of command 1, since that is when the modules' settings take effect.
  if (status.isNotFatal() && settlingTime_) settlingTimer_.restart(*settlingTime_, &status.word());
}

void tChannelInterfacePrimitive::arm(tStatus2& status) { modules_.armAll(status); }

void tChannelInterfacePrimitive::start(tStatus2& status) {
  modules_.startAll(status);
  if (status.isFatal()) return;
  // After a stop without a new commit the halt is still requested, so command 1 has to begin the
  // new run. Otherwise the commit has already issued it, and at most the rest of the settling time
  // is left.
  if (halt_.isRequested()) {
    issueCommandOne(status);
  } else if (settlingTimer_.isRunning()) {
    settlingTimer_.waitUntilExpired(&status.word());
  }
}

void tChannelInterfacePrimitive::stop(tStatus2& status) {
  if (status.isFatal()) return;
  // Command 2 goes before the modules' own stop. Each step has its own status, so the modules are
  // stopped even if the command fails.
  runMerged(status, [&](tStatus2& step) { issueCommandTwo(step); });
  runMerged(status, [&](tStatus2& step) { modules_.stopAll(step); });
}

void tChannelInterfacePrimitive::disarm(tStatus2& status) { modules_.disarmAll(status); }

void tChannelInterfacePrimitive::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  runMerged(status, [&](tStatus2& step) { issueCommandTwo(step); });
  // The atomic is read once into a local, so the pointer tested is the one used even if the
  // listener is replaced meanwhile.
  if (iSchedulerAction* const listener = countedEventListener_) listener->stop();
  runMerged(status, [&](tStatus2& step) { modules_.uncommitAll(step); });
}

void tChannelInterfacePrimitive::signalEvents(tStatus2& status) {
  if (status.isFatal()) return;
  commandOne_.signal();
  commandTwo_.signal();
  commandEight_.signal();
  if (tedsTransfer_ != nullptr) tedsTransfer_->signal();
}

void tChannelInterfacePrimitive::abort(tStatus2& status) {
  if (status.isNotFatal()) issueCommandTwo(status);
}

void tChannelInterfacePrimitive::setCountedEventListener(iSchedulerAction* listener, tStatus2& status) {
  if (status.isNotFatal()) countedEventListener_ = listener;
}

// Returns 1 or 0. A word of 0x88 holds kCommandOneDone and kCountedEvent and gives 1; 0x80 is the
// counted event alone and gives 0.
u32 tChannelInterfacePrimitive::handleInterrupt(const u16* statusWords, tStatus2& status) {
  if (status.isFatal()) return 0;
  const u16 word = *statusWords;
  if (word & kCommandOneDone) complete(kCommandOne, commandOne_, status);
  if (word & kCommandTwoDone) complete(kCommandTwo, commandTwo_, status);
  if ((word & kTEDSTransferDone) && status.isNotFatal() && tedsTransfer_ != nullptr) {
    registers_.interruptAcknowledge.writeDirect(kTEDSTransfer, status);
    tedsTransfer_->signal();
  }
  if (word & kCommandEightDone) complete(kCommandEight, commandEight_, status);
  if (word & kCountedEvent) notifyCountedEvent(status);
  return (word & (kCommandOneDone | kCommandTwoDone | kTEDSTransferDone | kCommandEightDone)) != 0;
}

void tChannelInterfacePrimitive::issueCommandEight(tStatus2& status) {
  if (!halt_.isRequested())
    commandEight_.issueAndWait([&] { writeCommand(kCommandEight, status); }, status, {kSource, 357});
}

void tChannelInterfacePrimitive::issueCommandOne(tStatus2& status) {
  if (status.isFatal()) return;
  waitForHalt(status);

  iSchedulerAction* const listener = countedEventListener_;
  if (listener != nullptr) {
    registers_.notification.writeDirectAcknowledge(1, status);
    registers_.notification.writeDirectEnable(1, status);
  }
  registers_.readStatusRegister(status);
  // Cleared before command 1 is written, so the run's first event is reported as number 0.
  eventCount_ = 0;

  if (status.isNotFatal()) {
    if (listener != nullptr) listener->start();
    // On false the run is not begun, and the latch stays as it was.
    if (!commandOne_.issueAndWait([&] { writeCommand(kCommandOne, status); }, status, {kSource, __LINE__})) return;
  }
  halt_.beginRun();
}

void tChannelInterfacePrimitive::issueCommandTwo(tStatus2& status) {
  // Stop, abort and uncommit can all arrive for one run; the claim decides which of them writes
  // the command. Nothing waits here: that is left to waitForHalt, before the next command 1.
  if (halt_.claimRequest()) commandTwo_.issue([&] { writeCommand(kCommandTwo, status); });
}

// The block must have finished the last run's command 2 before it takes another command 1.
void tChannelInterfacePrimitive::waitForHalt(tStatus2& status) {
  if (halt_.claimWait()) commandTwo_.wait(status, {kSource, __LINE__});
}

void tChannelInterfacePrimitive::writeCommand(u32 command, tStatus2& status) {
  registers_.command.writeDirect(command, status);
  registers_.readStatusRegister(status);
}

void tChannelInterfacePrimitive::complete(u32 command, const tCommandCompletion& completion, tStatus2& status) {
  // Acknowledged before the signal, because the woken thread may issue the same command again and
  // a late acknowledgement could wipe out its completion.
  registers_.interruptAcknowledge.writeDirect(command, status);
  registers_.readStatusRegister(status);
  completion.signal();
}

void tChannelInterfacePrimitive::notifyCountedEvent(tStatus2& status) {
  iSchedulerAction* const listener = countedEventListener_;
  if (listener == nullptr) return;
  // The listener gets the address of a local, which is valid just for the duration of the call.
  const u64 count = eventCount_++;
  listener->notify(&count, 0);
  registers_.notification.writeDirectAcknowledge(1, status);
  registers_.readStatusRegister(status);
}

}  // namespace nQelPellam100
