#include "accessories/detection/change_detection.h"

#include "bus/status_push/memory_manager.h"
#include "frame/rollback.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/controller/di.h"
#include "regmaps/controller/triggers.h"

namespace nQelPellam100 {

namespace {

constexpr char kSource[] = "tAccChangeDetectionPrimitive";

// The events, in the interrupt status and in the command that acknowledges them.
constexpr u32 kLineChanged = 1 << 0;
constexpr u32 kChangeOverrun = 1 << 1;
constexpr u32 kAllEvents = kLineChanged | kChangeOverrun;
constexpr u32 kEnableEvents = 0xA0;
constexpr u32 kDisableEvents = 0x50;
constexpr u32 kClearingRounds = 100;

constexpr u32 kPushedRegisters = 2;
constexpr u32 kPortLinesWord = tStatusPushMemoryManager::kFirstRegisterWord;
constexpr u32 kLowLinesWord = kPortLinesWord + 1;

constexpr u32 kTriggerInputOn = 0b110;
constexpr u32 kTriggerInputOff = 0;

}  // namespace

tAccChangeDetectionPrimitive::tAccChangeDetectionPrimitive(tStatusPushMemoryManager& statusPush, tDI& diMap,
                                                           tTriggers* triggers, tBrdServices& boardServices,
                                                           u32 statusPushBase, u32 statusPushChannel, tStatus2& status)
    : statusPush_(statusPush),
      diMap_(diMap),
      triggers_(triggers),
      boardServices_(boardServices),
      statusPushBase_(statusPushBase),
      statusPushChannel_(statusPushChannel),
      lock_(status) {}

tAccChangeDetectionPrimitive::~tAccChangeDetectionPrimitive() {
  runDiscarded([&](tStatus2& step) { disarm(step); });
}

u32 tAccChangeDetectionPrimitive::handleInterrupt(const u16* statusWords, tStatus2& status) {
  const u32 events = *statusWords & kAllEvents;
  if (status.isFatal() || events == 0) return 0;
  const tLockGuard guard(lock_, status);
  if (!guard || diMap_.refreshReg0x10(status) == 0) return 1;

  std::array<u32, tStatusPushMemoryManager::kFrameWords + kPushedRegisters> snapshot{};
  statusPush_.readSnapshot(statusPushChannel_, snapshot, status);
  if (status.isFatal()) return 1;
  // After an overrun the pushed port lines may be stale.
  const u32 portLines = events & kChangeOverrun ? diMap_.refreshReg0x00(status) : snapshot[kPortLinesWord];
  if (status.isFatal()) return 0;
  const auto lowLines = static_cast<u16>(snapshot[kLowLinesWord]);

  resolve(lowLines ^ lastLowLines_, lowLines, tLineKind::kLowLineRose, tLineKind::kLowLineFell, status);
  resolve(hasLastState_ ? portLines ^ lastPortLines_ : ~0u, portLines, tLineKind::kPortLineRose,
          tLineKind::kPortLineFell, status);
  diMap_.reg024.writeDirect(events, status);
  diMap_.readStatusRegister(status);

  hasLastState_ = true;
  lastLowLines_ = lowLines;
  lastPortLines_ = portLines;
  return 1;
}

void tAccChangeDetectionPrimitive::resolve(u32 changed, u32 levels, tLineKind rose, tLineKind fell, tStatus2& status) {
  for (u32 line = 0; line < kPortLineCount; ++line) {
    const u32 level = levels >> line & 1;
    const tLineEntry& entry = tableOf(level ? rose : fell)[line];
    if ((changed >> line & 1) && entry.isActive()) entry.resolver->lineChanged(level, status);
  }
}

bool tAccChangeDetectionPrimitive::arm(tStatus2& status) {
  if (status.isFatal()) return false;
  programStatusPush(status);
  if (triggers_) programTriggers(status);
  hasLastState_ = false;
  writeMasks(status);
  diMap_.reg020.writeBits31To30(0b11, status);
  diMap_.reg028.writeBits1To0(0b10, status);
  diMap_.reg028.writeBits3To2(0b10, status);

  if (enableAndClearEvents(status) && status.isNotFatal()) return true;
  runDiscarded([&](tStatus2& step) { disarm(step); });
  return false;
}

void tAccChangeDetectionPrimitive::programStatusPush(tStatus2& status) {
  const auto addressOf = [&](const tRegister& lines) { return static_cast<u16>(statusPushBase_ + lines.getOffset()); };
  statusPush_.disableChannel(statusPushChannel_, status);
  statusPush_.fillChannel(statusPushChannel_, 0, status);
  statusPush_.addRegister(statusPushChannel_, kPush32Bits, addressOf(diMap_.reg014Read), status);
  statusPush_.addRegister(statusPushChannel_, kPush16Bits, addressOf(diMap_.reg018Read), status);
  statusPush_.addRegister(statusPushChannel_, kEndOfPushList, 0, status);
  statusPush_.enableChannel(statusPushChannel_, status);
}

/// The fixed set-up that brings the detection line through the trigger block.
void tAccChangeDetectionPrimitive::programTriggers(tStatus2& status) {
  tTriggers& triggers = *triggers_;
  triggers.setReg0A2Bit15(1, status);
  triggers.setReg0A2Bit14(1, status);
  triggers.setReg0A2Bit12(1, status);
  triggers.setReg0A2Bits3To0(0b1010, status);
  triggers.reg0A2.flush(status);
  triggers.writeLow7Bits(triggers.reg0E8Array.at<0>(), 36, status);
  triggers.writeLow5Bits(triggers.reg0F0Array.at<0>(), 24, status);
  restoreTriggerInput(status);
  triggers.setReg97Bits15To13(0, status);
  triggers.reg100.flush(status);
  triggers.setReg98Bits11To10(0b10, status);
  triggers.setReg98Bits8To0(500, status);
  triggers.reg102.flush(status);
  triggers_->readStatusRegister(status);
}

/// Samples the detection line at a moment when no event is pending. The port lines are masked meanwhile.
bool tAccChangeDetectionPrimitive::enableAndClearEvents(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return false;
  diMap_.reg024.writeDirect(kEnableEvents | kAllEvents, status);
  diMap_.readStatusRegister(status);

  const u64 rising = diMap_.reg010.getRegister();
  const u64 falling = diMap_.reg014.getRegister();
  diMap_.reg010.writeRegister(0, status);
  diMap_.reg014.writeRegister(0, status);
  bool clear = false;
  for (u32 round = 0; round < kClearingRounds && !clear && status.isNotFatal(); ++round) {
    lastLowLines_ = static_cast<u16>(boardServices_.refreshReg0x0C(status));
    clear = diMap_.refreshReg0x10(status) == 0;
    if (!clear) diMap_.reg024.writeDirect(kAllEvents, status);
  }
  diMap_.reg010.writeRegister(rising, status);
  diMap_.reg014.writeRegister(falling, status);
  return clear;
}

void tAccChangeDetectionPrimitive::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  diMap_.reg024.writeDirect(kDisableEvents, status);
  diMap_.readStatusRegister(status);
  suspendTriggerInput(status);
  runMerged(status, [&](tStatus2& step) { statusPush_.disableChannel(statusPushChannel_, step); });
}

void tAccChangeDetectionPrimitive::changeEntry(u8 line, tLineKind kind, tRefusals refusals, tStatus2& status,
                                               auto change) {
  const bool low = kind == tLineKind::kLowLineRose || kind == tLineKind::kLowLineFell;
  if (static_cast<u32>(kind) >= kKindCount) setTStatus2(status, kBadSelector, {kSource, refusals.badKind});
  if (line >= (low ? kLowLineCount : kPortLineCount)) setTStatus2(status, kBadOffset, {kSource, refusals.badLine});
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  change(tableOf(kind)[line]);
  writeMasks(status);
}

void tAccChangeDetectionPrimitive::enableLine(u8 line, tLineKind kind, tStatus2& status) {
  changeEntry(line, kind, {231, 238}, status, [](tLineEntry& entry) { entry.enabled = true; });
}

void tAccChangeDetectionPrimitive::disableLine(u8 line, tLineKind kind, tStatus2& status) {
  changeEntry(line, kind, {260, 267}, status, [](tLineEntry& entry) { entry.enabled = false; });
}

void tAccChangeDetectionPrimitive::registerResolver(u8 line, tLineKind kind, iAccLineResolver* resolver,
                                                    tStatus2& status) {
  changeEntry(line, kind, {291, 298}, status, [&](tLineEntry& entry) { entry = {resolver, true}; });
}

void tAccChangeDetectionPrimitive::unregisterResolver(const iAccLineResolver* resolver, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  for (tLineTable& table : lineTables_) {
    for (tLineEntry& entry : table) {
      if (entry.resolver == resolver) entry = {};
    }
  }
  writeMasks(status);
}

u32 tAccChangeDetectionPrimitive::maskOf(tLineKind kind) {
  u32 mask = 0;
  for (u32 line = 0; line < kPortLineCount; ++line) mask |= u32{tableOf(kind)[line].isActive()} << line;
  return mask;
}

void tAccChangeDetectionPrimitive::writeMasks(tStatus2& status) {
  diMap_.reg010.writeRegister(maskOf(tLineKind::kPortLineRose), status);
  diMap_.reg014.writeRegister(maskOf(tLineKind::kPortLineFell), status);
  diMap_.reg018.writeRising(maskOf(tLineKind::kLowLineRose), status);
  diMap_.reg018.writeFalling(maskOf(tLineKind::kLowLineFell), status);
}

void tAccChangeDetectionPrimitive::suspendTriggerInput(tStatus2& status) {
  if (triggers_) triggers_->writeReg0FCBits2To0(kTriggerInputOff, status);
}

void tAccChangeDetectionPrimitive::restoreTriggerInput(tStatus2& status) {
  if (triggers_) triggers_->writeReg0FCBits2To0(kTriggerInputOn, status);
}

}  // namespace nQelPellam100
