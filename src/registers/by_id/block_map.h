#pragma once

#include <array>

#include "registers/by_id/record.h"
#include "registers/register_bus.h"

namespace nQelPellam100 {

/// The part of a block that is mapped: `size` bytes from the block's offset `start`, at `base` on the bus.
struct tBlockWindow {
  static constexpr u32 kUnlimited = 0xFFFFFFFF;

  constexpr bool contains(u32 offset) const { return offset >= start && offset - start < size; }
  constexpr u32 addressOf(u32 offset) const { return base - start + offset; }

  u32 base = 0;
  u32 start = 0;
  u32 size = kUnlimited;
};

/// The engine of the by-identifier maps. A generated class adds the records and binds them to its table.
class tBlockMap : public iFieldIdRegMap {
 public:
  tBlockMap(const tBlockMap&) = delete;
  tBlockMap& operator=(const tBlockMap&) = delete;

  void getField(u32 id, u64& value, tStatus2& status, u32 index = 0) final;
  void setField(u32 id, u64 value, tStatus2& status, u32 index = 0) final;
  void readField(u32 id, u64& value, tStatus2& status, u32 index = 0) final;
  void writeField(u32 id, u64 value, bool force, tStatus2& status, u32 index = 0) final;
  void flushRegister(u32 id, bool force, tStatus2& status, u32 index = 0) final;
  void refreshRegister(u32 id, tStatus2& status, u32 index = 0) final;
  void getFieldLayout(u32 id, u32& count, u32* kinds, u64* masks, tStatus2& status) final;
  void flushAll(bool force, tStatus2& status) override;
  void refreshAll(tStatus2& status) override;
  void markAllDirty() override;
  const char* getVersionString1() const final { return table_.version; }
  const char* getVersionString2() const final { return table_.version; }
  void relocate() override;

  const tBlockTable& getTable() const { return table_; }
  const char* getName() const { return table_.name; }
  iRegisterBus& getBus() const { return bus_; }
  /// In record order. Each is a tRegisterRecord or a tDirectRegisterRecord, as its row says.
  std::span<tRecord* const> getRecords() const { return records_; }

  /// A change takes effect with relocate().
  tBlockWindow window;

 protected:
  tBlockMap(const tBlockTable& table, iRegisterBus& bus, const tBlockWindow& mapped)
      : window(mapped), table_(table), bus_(bus) {}

  // A generated constructor hands over room for the record list, binds every row, and relocates.
  void adopt(std::span<tRecord*> records) { records_ = records; }
  void bind(const tRecordRow& row, tRecord& record, u32 element = 0);
  template <class tElement, size_t kCount>
  void bind(const tRecordRow& row, std::array<tElement, kCount>& records) {
    for (u32 element = 0; element < kCount; ++element) bind(row, records[element], element);
  }

 private:
  struct tOperation;
  struct tTarget;

  tTarget resolve(const tOperation& operation, u32 id, u32 index, tStatus2& status) const;

  const tBlockTable& table_;
  iRegisterBus& bus_;
  std::span<tRecord*> records_;
};

}  // namespace nQelPellam100
