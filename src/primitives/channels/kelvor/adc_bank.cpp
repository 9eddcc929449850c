/*
 * Stores a bank's value, writes it to the bank's field on commit and, if that changed the field,
 * marks the bank's eight channels until takeChangedChannels hands them out.
 */
#include "primitives/channels/kelvor/adc_bank.h"

#include "regmaps/modules/kelvor/ai_config.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tKelvorAdcBankConfigPrimitive";
constexpr u32 kFirstBankChannels = (1 << tKelvorAdcBankConfigPrimitive::kChannels) - 1;

}  // namespace

void tKelvorAdcBankConfigPrimitive::setSettings(const tWordPair& settings, tStatus2& status) {
  if (settings.bank != bank_) setTStatus2(status, kBadState, {kSource, 68});
  const tLockGuard guard(lock_, status);
  if (guard) value_ = settings.value;
}

void tKelvorAdcBankConfigPrimitive::commit(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  const u32 field = bank_ + 1;
  const u32 oldValue = configuration_.bankBits.getField(field, status);
  configuration_.bankBits.writeField(field, value_, status);
  configuration_.readStatusRegister(status);
  // Bank 2 marks 0xFF << 16, its channels 16 to 23. Marks add up over commits, and writing the
  // same value again adds none.
  if (status.isNotFatal() && oldValue != value_) changedChannels_ |= kFirstBankChannels << kChannels * bank_;
}

u32 tKelvorAdcBankConfigPrimitive::takeChangedChannels(u32 channels, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return 0;
  // Channels that are not asked for keep their mark: with 0x00FF marked, asking for 0x000F leaves
  // 0x00F0.
  const u32 taken = changedChannels_ & channels;
  changedChannels_ &= ~taken;
  return taken;
}

}  // namespace nQelPellam100
