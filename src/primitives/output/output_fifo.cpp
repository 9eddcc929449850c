/*
 * Feeds 16-bit codes into the output engine's FIFO and programs its mode bits and channel list.
 * The two program operations read a settings record that the timing controller attaches
 * beforehand. Data goes through writeData one 16-bit word at a time, and prime sends zeros down
 * the same path when it finds the FIFO empty. A flag set by prime lets primeOnce skip further
 * emptying until clearPrimed resets it.
 */
#include "primitives/output/output_fifo.h"

#include <cstring>

#include "frame/timer.h"
#include "primitives/output/ao_sequences.h"
#include "primitives/translators/input_translators.h"
#include "regmaps/controller/ao.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tKRX9OutputFIFOPrimitive";

using tFIFO = tKRX9OutputFIFOPrimitive;

/// The strobe that ends a reset empties the FIFO.
constexpr u32 kClearFIFO = 1u << 3;
constexpr tDuration kClearTime = 700_ns;

constexpr tTranslationRun kFIFOModes[] = {{0, 3, 0}};
constexpr tTranslator translateFIFOMode = {kFIFOModes, 0, {kSource, __LINE__}};

}  // namespace

tFIFO::tKRX9OutputFIFOPrimitive(tOutTimerHandle& timer, tKRX9AOTranslator& translator,
                                tInterruptSourceDispatcher& dispatcher)
    : timer_(timer.timer), engine_(translator.getEngine()), source13_(dispatcher, kFIFOSource) {
  // The timing controller makes the mirrored call on its update source, so a change to the pairing
  // has to be made on both sides.
  source13_.countWith(kUpdateSource);
}

bool tFIFO::requireSettings(tStatus2& status) const {
  if (settings_ == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return status.isNotFatal();
}

void tFIFO::programFIFOMode(tStatus2& status) {
  if (!requireSettings(status)) return;
  const u32 mode = translateFIFOMode(settings_->fifoMode, status);
  // Any value but 0 switches the bit on.
  programOutTimerReg01CBits13To15(timer_, settings_->word14, mode, settings_->word17 != 0, status);
}

void tFIFO::programDataLength(tStatus2& status) {
  if (!requireSettings(status)) return;
  const tSequence<u32>& channels = settings_->words;
  reportFailure(channels, status, {kSource, __LINE__});
  if (status.isFatal()) return;
  // The register takes the index of the last entry, not the length: four channels are written as
  // 3.
  timer_.reg026.writeLastListEntry(static_cast<u32>(channels.size()) - 1, status);
  timer_.readStatusRegister(status);
  writeAOListEntries(engine_, {channels.data(), channels.size()}, status);
}

u32 tFIFO::writeData(const void* bytes, u32 byteCount, tStatus2& status) {
  if (byteCount % sizeof(u16) != 0) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (status.isFatal()) return 0;

  // The map knows the data port only by its 32-bit view.
  iRegisterBus& window = engine_.getBus();
  const u32 port = engine_.getBase() + engine_.reg058.getOffset();
  u32 written = 0;
  // The count advances after a write that succeeded, so a failure at the third word of six bytes
  // answers 4.
  for (; written < byteCount; written += sizeof(u16)) {
    u16 word = 0;
    // Copying allows a source that is not aligned to two bytes.
    std::memcpy(&word, static_cast<const u8*>(bytes) + written, sizeof(word));
    window.write16(port, word, status);
    if (status.isFatal()) break;
  }
  engine_.readStatusRegister(status);
  return written;
}

void tFIFO::writeZeros(tStatus2& status) {
  if (status.isFatal()) return;
  constexpr u16 kZero = 0;
  constexpr u32 kZeroWords = 16;
  for (u32 word = 0; word < kZeroWords; ++word) writeData(&kZero, sizeof(kZero), status);
  engine_.readStatusRegister(status);
}

void tFIFO::prime(tStatus2& status) {
  if (status.isFatal()) return;
  // A FIFO that already reads empty first gets 16 zero words, which the strobe below then
  // discards.
  if (isFIFOState1(status)) writeZeros(status);
  timer_.writeReg0x34(kClearFIFO, status);
  timer_.readStatusRegister(status);
  primed_ = true;
  tPreciseTimer(kClearTime, true, &status.word()).waitUntilExpired(&status.word());
}

void tFIFO::primeOnce(tStatus2& status) {
  if (!primed_) prime(status);
}

bool tFIFO::isStatusBit17Set(tStatus2& status) { return status.isNotFatal() && timer_.reg000R.readBit17(status); }

bool tFIFO::isStatusBit26Set(tStatus2& status) { return status.isNotFatal() && timer_.reg000R.readBit26(status); }

void tFIFO::setObserver(iInterruptListener* observer, tStatus2& status) {
  // The listener goes in first, because followClients goes by the observer and action present at
  // that moment.
  source13_.setListener(observer, status);
  source13_.followClients();
}

void tFIFO::setSchedulerAction(iSchedulerAction* action, tStatus2& status) {
  source13_.setAction(action, 0, status);
  source13_.followClients();
}

}  // namespace nQelPellam100
