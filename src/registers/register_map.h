#pragma once

#include <array>
#include <span>

#include "registers/array_lock.h"
#include "registers/identifiers.h"
#include "registers/register_array.h"
#include "registers/transport.h"

namespace nQelPellam100 {

/// What every register-object map does, over the table and the registers of a generated class. No operation allocates
/// or locks; callers serialise access to a map.
class tRegisterMap {
 public:
  tRegisterMap(const tRegisterMap&) = delete;
  tRegisterMap& operator=(const tRegisterMap&) = delete;

  /// Clears the dirty flags, then resets. The constructor ends with this.
  void initialize(tStatus2& status);
  /// Applies each register's reset rule, in index order. Nothing is written.
  void reset(tStatus2& status);

  /// Flushes in index order until one fails, and in any case ends with a posting read-back.
  void flushAll(tStatus2& status, bool force = false);
  /// Reads whatever the status holds.
  u32 readStatusRegister(tStatus2& status) const { return transport_.readStatusRegister(status); }

  // By field identifier. An index that the map does not have is kBadSelector.
  bool isDirty(u32 id, tStatus2& status) const;
  void markDirty(u32 id, tStatus2& status);
  void clearDirty(u32 id, tStatus2& status);
  u32 getRegisterOffset(u32 id, tStatus2& status) const;
  /// Null, without an error, for a placeholder.
  tRegister* getRegister(u32 id, tStatus2& status) const;

  // For these, so is the index of a placeholder.
  void flushRegister(u32 id, tStatus2& status, bool force = false);
  void refreshRegister(u32 id, tStatus2& status);
  void setField(u32 id, u32 value, tStatus2& status);
  void writeField(u32 id, u32 value, tStatus2& status, bool force = false);
  void writeFieldById(u32 id, u32 value, tStatus2& status) { writeField(id, value, status); }
  u32 getField(u32 id, tStatus2& status) const;
  u32 readField(u32 id, tStatus2& status);

  /// The map's own registers by index, placeholders included.
  std::span<tRegister* const> getRegisters() const { return registers_; }
  const tMapTable& getTable() const { return table_; }
  const tTransport& getTransport() const { return transport_; }
  /// Only for a map on a window.
  iRegisterBus& getBus() const { return *transport_.getBus(); }
  u32 getBase() const { return base_; }

 protected:
  tRegisterMap(const tMapTable& table, tTransport transport, u32 base)
      : table_(table), transport_(transport), base_(base) {}
  ~tRegisterMap() = default;

  // A generated constructor hands over its tables, then connects each of its members to its row.
  void adopt(std::span<tRegister*> registers, std::span<tArrayLock> locks);
  void bind(const tRegisterRow& row, tRegister& single) { bind(row, row.places.front(), single); }
  void bind(const tRegisterRow& row, iRegisterArray& array);

 private:
  friend class tRegister;

  void bind(const tRegisterRow& row, tRegisterPlace place, tRegister& target);
  tRegister* findEntry(u32 id, tStatus2& status) const;
  tRegister* findRegister(u32 id, tStatus2& status) const;

  const tMapTable& table_;
  tTransport transport_;
  u32 base_;
  std::span<tRegister*> registers_;
  std::span<tArrayLock> locks_;
};

}  // namespace nQelPellam100
