/*
 * Holds the register sequences that reset, program, load and start the output timer, and decodes
 * its FIFO state. Fields of one register are gathered in the cache and sent with the last call of
 * the chain, and most sequences end with a status read that pushes the writes out. Counters are
 * loaded by command: the load register is written first, then the command takes its value over.
 * Load registers hold the count less one.
 */
#include "primitives/output/out_timer_sequences.h"

#include "frame/polling.h"
#include "regmaps/controller/out_timer.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kAllSources = 0xFFFFFFFF;
constexpr u32 kIntervalReloadWhenCounted = 6;
constexpr u32 kSampleCounterMode = 3;

}  // namespace

// Tells the timer that programming begins, and the destructor tells it that programming has ended,
// on every way out of the scope. The handle and the status are kept by reference and must outlive
// the bracket. The use count goes up and down whatever the status says, so it stays balanced after
// an error.
tOutTimerConfigurationBracket::tOutTimerConfigurationBracket(tOutTimerHandle& handle, tStatus2& status)
    : handle_(handle), status_(status) {
  ++handle_.useCount;
  handle_.timer.reg034.writeDirectBeginProgramming(1, status_);
}

tOutTimerConfigurationBracket::~tOutTimerConfigurationBracket() {
  --handle_.useCount;
  handle_.timer.reg034.writeDirectEndProgramming(1, status_);
}

void commandOutTimer(tOutTimer& timer, u32 command, tStatus2& status) {
  if (status.isFatal()) return;
  timer.writeReg0x00(command, status);
  timer.readStatusRegister(status);
}

// Answers the status read, or the error's code when it is called under an error.
u32 resetOutTimer(tOutTimer& timer, tStatus2& status) {
  if (status.isFatal()) return static_cast<u32>(status.getCode());
  timer.reg034.writeDirectBeginReset(1, status);
  timer.reg026.setBit0(1, status);
  tRegister* const cleared[] = {&timer.reg01C,  &timer.reg020, &timer.reg004W, &timer.reg008,
                                &timer.reg00CW, &timer.reg010, &timer.reg014W, &timer.reg018};
  // Between the two reset strobes only the caches are cleared; the zeros reach the timer with
  // later writes of these registers. The caches must match the reset, or the next change of a
  // single field would send old neighbours along.
  for (tRegister* target : cleared) target->setRegister(0, status);
  timer.reg02C.writeDirect(kAllSources, status);
  timer.reg034.writeDirectEndReset(1, status);
  return timer.readStatusRegister(status);
}

void programOutTimerReg020Select(tOutTimer& timer, u32 code, tStatus2& status) {
  if (status.isFatal()) return;
  timer.reg020.setBits8To7(code, status).writeBit27(0, status);
  timer.readStatusRegister(status);
}

void programOutTimerReg01CSource(tOutTimer& timer, u32 code, u32 flag, u32 mode, tStatus2& status) {
  if (status.isFatal()) return;
  // Mode 1 gives 0 in bits 4 to 6, and every other mode gives 6. The three fields go out in a
  // single write.
  timer.reg01C.setBits6To4(mode == 1 ? 0 : kIntervalReloadWhenCounted, status)
      .setBits26To22(code, status)
      .writeBit19(flag, status);
  timer.readStatusRegister(status);
}

// Five enables lie in two registers, so they take two writes: a and b go out first, then c, d and
// e together.
void programOutTimerEnables(tOutTimer& timer, u32 a, u32 b, u32 c, u32 d, u32 e, tStatus2& status) {
  if (status.isFatal()) return;
  timer.reg01C.setBit16(a, status).writeBit17(b, status);
  timer.reg020.setBit19(c, status).setBit20(d, status).writeBit21(e, status);
  timer.readStatusRegister(status);
}

void loadOutTimerReg014(tOutTimer& timer, u32 iterations, tStatus2& status) {
  if (status.isFatal()) return;
  timer.reg01C.setBit2(0, status).writeBit1(0, status);
  // For 1000 iterations the register gets 999. It must be written before the command below, which
  // loads the counter from it.
  timer.reg014W.writeRegister(iterations - 1, status);
  commandOutTimer(timer, kOutTimerLoadIterations, status);
}

u32 loadOutTimerReg00CAnd010(tOutTimer& timer, u32 firstCount, u32 repeatCount, tStatus2& status) {
  if (status.isFatal()) return static_cast<u32>(status.getCode());
  timer.reg00CW.writeRegister(firstCount - 1, status);
  // A repeat count of 0 means the same as the first: 500 and 0 give 499 in both registers, while
  // 500 and 200 give 499 and 199. No load command is sent here; strobeOutTimerCommand23 does that.
  timer.reg010.writeRegister((repeatCount != 0 ? repeatCount : firstCount) - 1, status);
  timer.reg01C.writeBits28To27(kSampleCounterMode, status);
  return timer.readStatusRegister(status);
}

void programOutTimerReg01CBits13To15(tOutTimer& timer, u32 flag29, u32 code, u32 flag13, tStatus2& status) {
  if (status.isFatal()) return;
  timer.reg01C.setBits15To14(code, status).writeBit13(flag13, status);
  timer.reg020.writeBit29(flag29 != 0, status);
  timer.readStatusRegister(status);
}

// In these two a bit chooses which of a counter's two load registers counts: the first for the load command, and the
// second from then on.
void loadOutTimerReg004And008(tOutTimer& timer, u32 delay, u32 period, tStatus2& status) {
  if (status.isFatal()) return;
  timer.reg01C.writeBit7(0, status);
  timer.reg004W.writeRegister(delay - 1, status);
  // The command must fall between the two writes of bit 7. With delay 10 and period 100, it loads
  // 9 from the first register; the bit then turns to the second, and later reloads take 99.
  timer.writeReg0x00(kOutTimerLoadInterval, status);
  timer.reg008.writeRegister(period - 1, status);
  timer.reg01C.writeBit7(1, status);
  timer.readStatusRegister(status);
}

void strobeOutTimerCommand23(tOutTimer& timer, tStatus2& status) {
  if (status.isFatal()) return;
  // Bit 11 plays the part here that bit 7 has above. The load registers themselves must have been
  // written before.
  timer.reg01C.writeBit11(0, status);
  timer.writeReg0x00(kOutTimerLoadSamples, status);
  timer.reg01C.writeBit11(1, status);
  timer.readStatusRegister(status);
}

void startOutTimer(tOutTimerHandle& handle, tStatus2& status) {
  if (status.isFatal()) return;
  // One command word arms all the flagged counters at once, so none runs ahead of the others.
  handle.timer.writeReg0x00((handle.firstRunFlag != 0 ? kOutTimerArmIterations : 0) |
                                (handle.secondRunFlag != 0 ? kOutTimerArmSamples : 0) |
                                (handle.thirdRunFlag != 0 ? kOutTimerArmInterval : 0),
                            status);
  // The command alone does not prove a start, so the timer is polled for up to a second until it
  // reports one.
  pollUntil({.limit = 1_s}, status, [&] { return handle.timer.reg000R.readStarted(status); });
}

// The order of the tests decides when several bits are set: empty comes before full, and full
// before half full. Under an error the FIFO counts as empty.
tOutputFIFOState decodeOutTimerStatus(tOutTimer& timer, tStatus2& status) {
  if (status.isFatal() || timer.reg000R.readBit28(status)) return tOutputFIFOState::kEmpty;
  if (timer.reg000R.readBit30(status)) return tOutputFIFOState::kFull;
  return timer.reg000R.readBit29(status) ? tOutputFIFOState::kHalfFull : tOutputFIFOState::kFilling;
}

}  // namespace nQelPellam100
