#include "primitives/teds/resampling_teds_helper.h"

#include "regmaps/modules/interfaces/teds.h"

namespace nQelPellam100 {
namespace {

using tHelper = tResamplingVibrex_TEDSHelper;

constexpr char kSource[] = "tResamplingVibrex_TEDSHelper";

}  // namespace

tHelper::tResamplingVibrex_TEDSHelper(iPXIe8676_TedsRegMap& registers, u32 interruptBit, bool simulated,
                                      tStatus2& status)
    : tBaseTEDSHelper({.timeout = {kSource, 128}, .noSensor = {kSource, 174}}, simulated, status),
      registers_(registers),
      interruptBit_(interruptBit) {}

u32 tHelper::handleInterrupt(const u16* statusWords, tStatus2& status) {
  if (status.isFatal() || (*statusWords >> interruptBit_ & 1) == 0) return 0;
  registers_.command.writeAcknowledgeInterrupt(1, status);
  getCompletion().signal();
  return 1;
}

void tHelper::enableInterrupt(tStatus2& status) {
  registers_.command.writeAcknowledgeInterrupt(1, status);
  registers_.command.writeEnableInterrupt(1, status);
}

void tHelper::disableInterrupt(tStatus2& status) { registers_.command.writeDisableInterrupt(1, status); }

void tHelper::selectPort(u32 port, tStatus2& status) {
  registers_.control.writeSelector(static_cast<u8>(port), status);
}

void tHelper::selectOperation(tOperation operation, tStatus2& status) {
  registers_.control.writeOperation(static_cast<u32>(operation), status);
}

void tHelper::setByteCount(u32 count, tStatus2& status) { registers_.control.writeByteCount(count, status); }

void tHelper::loadBytes(std::span<const u8> bytes, tStatus2& status) {
  for (size_t i = 0; i < bytes.size(); ++i) registers_.data[i].writeByte(bytes[i], status);
}

void tHelper::startOperation(tStatus2& status) { registers_.command.writeStart(1, status); }

void tHelper::fetchBytes(std::span<u8> bytes, tStatus2& status) {
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(registers_.data[i].readValue(status));
}

bool tHelper::hasSensorAnswered(tStatus2& status) { return registers_.data[0].readValue(status) != 0; }

}  // namespace nQelPellam100
