#include "accessories/supervisors/cal_configuration_manager.h"

#include "frame/device_codes.h"
#include "frame/timer.h"

namespace nQelVarnel100 {

namespace {

constexpr char kSource[] = "tCalAccessoryConfigurationManager";

/// Where a column starts among the table's values. The arithmetic wraps in 32 bits, as user mode's does.
u32 findColumn(const tCalAccessoryConfigurationEntry& table, u32 columnIndex, u32 columnCount, tStatus2& status) {
  if (table.divisor == 0) setTStatus2(status, kInvalidConfiguration, {kSource, 130});
  if (status.isFatal()) return 0;
  const auto lines = static_cast<u32>(table.lines.size());
  if (table.values.size() != lines * columnCount / table.divisor)
    setTStatus2(status, kInvalidConfiguration, {kSource, 136});
  if (columnIndex >= columnCount) setTStatus2(status, kInvalidConfiguration, {kSource, 142});
  const u32 start = lines * columnIndex / table.divisor;
  if (u64{start} + lines > table.values.size()) setTStatus2(status, kInvalidConfiguration, {kSource, __LINE__});
  return start;
}

void setLines(tCalAccessoryConfigurationPrimitive& primitive, const tCalAccessoryConfigurationEntry& entry,
              size_t firstValue, tStatus2& status) {
  for (size_t i = 0; i < entry.lines.size() && status.isNotFatal(); ++i) {
    primitive.setLine(entry.lines[i], entry.values[firstValue + i], status);
  }
}

}  // namespace

void tCalAccessoryConfigurationManager::apply(tCalAccessoryConfigurationPrimitive& primitive,
                                              const tCalAccessoryConfigurationData& record, tStatus2& status) {
  reportFailure(record, status, {kSource, __LINE__});
  for (const tCalAccessoryConfigurationEntry& entry : record.entries) {
    applyEntry(primitive, entry, record.columnIndex, record.columnCount, status);
  }
}

void tCalAccessoryConfigurationManager::applyEntry(tCalAccessoryConfigurationPrimitive& primitive,
                                                   const tCalAccessoryConfigurationEntry& entry, u32 columnIndex,
                                                   u32 columnCount, tStatus2& status) {
  if (status.isFatal()) return;
  switch (entry.kind) {
    case kTable:
      reportFailure(entry, status, {kSource, __LINE__});
      setLines(primitive, entry, findColumn(entry, columnIndex, columnCount, status), status);
      break;
    case kList:
      reportFailure(entry, status, {kSource, __LINE__});
      if (entry.lines.size() != entry.values.size()) setTStatus2(status, kBadState, {kSource, 89});
      setLines(primitive, entry, 0, status);
      break;
    case kClear:
      primitive.clearAllLines(status);
      break;
    case kPause:
      tPreciseTimer({entry.parameter, kMilliseconds}, true).waitUntilExpired();
      break;
    default:
      setTStatus2(status, kUnknownEntryKind, {kSource, 109});
  }
}

}  // namespace nQelVarnel100
