#include "primitives/routing/register_routables.h"

#include "regmaps/controller/counter.h"
#include "regmaps/controller/triggers.h"
#include "regmaps/modules/resampling/shared_resources.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kForbiddenSignal = 0x28000061;
/// By their bit in the Eskarel's mirror register.
constexpr u32 kMirroredSignals[] = {0x0800001A, 0x1000001A};

bool isInMap(const tRegisterMap& map, u32 signal) { return registerIndexOf(signal) < map.getRegisters().size(); }

void writeSignal(tRegisterMap& map, u32 signal, u32 value, const tOrigin& missing, tStatus2& status) {
  if (!isInMap(map, signal) || map.getRegister(signal, status) == nullptr) setTStatus2(status, kBadSelector, missing);
  map.writeFieldById(signal, value, status);
}

}  // namespace

void tCounterRoutable::route(u32 signal, u32 value, tStatus2& status) {
  writeSignal(counter_, signal, value, {"tCounter", 321}, status);
}

u32 tCounterRoutable::readRegister(tStatus2& status) {
  return status.isFatal() ? 0 : counter_.readStatusRegister(status);
}

void tTriggersRoutable::route(u32 signal, u32 value, tStatus2& status) {
  if (!isInMap(triggers_, signal)) setTStatus2(status, kBadSelector, {"tTriggers", 180});
  if (status.isFatal() || isFiltered(triggers_.getRegisterOffset(signal, status))) return;
  if (refusesForbiddenRoute_ && signal == kForbiddenSignal)
    setTStatus2(status, kRouteForbidden, {"tTriggersRoutable", 90});
  writeSignal(triggers_, signal, value, {"tTriggers", 413}, status);
}

u32 tTriggersRoutable::readRegister(tStatus2& status) {
  return status.isFatal() ? static_cast<u32>(status.getCode()) : triggers_.readStatusRegister(status);
}

bool tTriggersRoutable::isClaimedByFilter(u32 registerOffset) const {
  for (const tRegister& line : triggers_.reg0BAArray) {
    if (line.getOffset() == registerOffset) return true;
  }
  return registerOffset == triggers_.reg0A4.getOffset();
}

bool tFilteredTriggersRoutable::isClaimedByFilter(u32 registerOffset) const {
  constexpr u32 kDriversOwnRegister = 0xCE;
  return registerOffset == kDriversOwnRegister || tTriggersRoutable::isClaimedByFilter(registerOffset);
}

void tEskarelTriggersRoutable::route(u32 signal, u32 value, tStatus2& status) {
  if (status.isFatal()) return;
  if (value == 1) writeMirror(signal, 1, status);
  tTriggersRoutable::route(signal, value, status);
  mirror_.readStatusRegister(status);
  if (value == 0) writeMirror(signal, 0, status);
}

void tEskarelTriggersRoutable::writeMirror(u32 signal, u32 value, tStatus2& status) {
  for (u32 bit = 0; bit < std::size(kMirroredSignals); ++bit) {
    if (signal == kMirroredSignals[bit]) mirror_.setBits(tBits(bit), value, status);
  }
  mirror_.flush(status);
}

void tResampTEsSharedResourcesRoutable::route(u32 signal, u32 value, tStatus2& status) {
  if (!isInMap(shared_, signal)) setTStatus2(status, kBadSelector, {"tResampTEsSharedResourcesRegMap", __LINE__});
  shared_.writeField(signal, value, status);
}

u32 tResampTEsSharedResourcesRoutable::readRegister(tStatus2& status) {
  return status.isFatal() ? static_cast<u32>(status.getCode()) : shared_.readStatusRegister(status);
}

}  // namespace nQelPellam100
