#include "bus/server/atomic_reg_map_wrapper.h"

#include <limits>

#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tAtomicRegMapWrapper";
constexpr u64 kLastIndex = 0xFFFFFF;

bool refuse(tStatus2& status, u32 line = __builtin_LINE()) {
  setTStatus2(status, kMapOperationNotSupported, {kSource, line});
  return false;
}

u32 narrowIndex(u64 index, tStatus2& status) {
  if (index > kLastIndex) refuse(status);
  return static_cast<u32>(index & kLastIndex);
}

u8 narrowKind(u32 kind, tStatus2& status) {
  if (kind > std::numeric_limits<u8>::max()) setTStatus2(status, kNarrowingOverflow, {"utils", __LINE__});
  return status.isFatal() ? 0 : static_cast<u8>(kind);
}

}  // namespace

void tAtomicRegMapWrapper::setFieldAt(u32 id, u64 index, u64 value, tStatus2& status) {
  map_.setField(id, value, status, narrowIndex(index, status));
}

void tAtomicRegMapWrapper::writeFieldAt(u32 id, u64 index, u64 value, tStatus2& status, bool force) {
  map_.writeField(id, value, force, status, narrowIndex(index, status));
}

u64 tAtomicRegMapWrapper::getFieldAt(u32 id, u64 index, tStatus2& status) {
  u64 value = 0;
  map_.getField(id, value, status, narrowIndex(index, status));
  return value;
}

u64 tAtomicRegMapWrapper::readFieldAt(u32 id, u64 index, tStatus2& status) {
  u64 value = 0;
  map_.readField(id, value, status, narrowIndex(index, status));
  return value;
}

void tAtomicRegMapWrapper::flushRegisterAt(u32 id, u64 index, tStatus2& status, bool force) {
  map_.flushRegister(id, force, status, narrowIndex(index, status));
}

void tAtomicRegMapWrapper::refreshRegisterAt(u32 id, u64 index, tStatus2& status) {
  map_.refreshRegister(id, status, narrowIndex(index, status));
}

u32 tAtomicRegMapWrapper::getFieldLayout(u32 id, tFieldKinds kinds, tFieldMasks masks, tStatus2& status) {
  u32 count = kMostFields;
  u32 wideKinds[kMostFields] = {};
  map_.getFieldLayout(id, count, wideKinds, masks.data(), status);
  // A map that fails may leave the capacity in the count.
  if (status.isFatal()) return 0;
  for (u32 field = 0; field < count; ++field) kinds[field] = narrowKind(wideKinds[field], status);
  return count;
}

void tAtomicRegMapWrapper::markAllDirty(tStatus2& status) { refuse(status); }
bool tAtomicRegMapWrapper::isWritable(u32, tStatus2& status) { return refuse(status); }
bool tAtomicRegMapWrapper::isReadable(u32, tStatus2& status) { return refuse(status); }

}  // namespace nQelPellam100
