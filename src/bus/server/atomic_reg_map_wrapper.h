#pragma once

#include "bus/server/reg_map.h"
#include "registers/field_id_reg_map.h"

namespace nQelPellam100 {

/// Presents a by-identifier map, which must outlive it, to the server. Such a map already speaks the tools'
/// identifiers.
class tAtomicRegMapWrapper final : public iRegMap {
 public:
  explicit tAtomicRegMapWrapper(iFieldIdRegMap& map) : map_(map) {}

  void flushRegister(u32 id, tStatus2& status, bool force) override { flushRegisterAt(id, 0, status, force); }
  void flushAll(u32 force, tStatus2& status) override { map_.flushAll(force != 0, status); }
  void setField(u32 id, u32 value, tStatus2& status) override { setFieldAt(id, 0, value, status); }
  void writeField(u32 id, u32 value, tStatus2& status, bool force) override {
    writeFieldAt(id, 0, value, status, force);
  }
  u32 getField(u32 id, tStatus2& status) override { return static_cast<u32>(getFieldAt(id, 0, status)); }
  u32 readField(u32 id, tStatus2& status) override { return static_cast<u32>(readFieldAt(id, 0, status)); }
  void refreshRegister(u32 id, tStatus2& status) override { refreshRegisterAt(id, 0, status); }

  // An index that does not fit 24 bits is kMapOperationNotSupported.
  void setFieldAt(u32 id, u64 index, u64 value, tStatus2& status) override;
  void writeFieldAt(u32 id, u64 index, u64 value, tStatus2& status, bool force) override;
  u64 getFieldAt(u32 id, u64 index, tStatus2& status) override;
  u64 readFieldAt(u32 id, u64 index, tStatus2& status) override;
  void flushRegisterAt(u32 id, u64 index, tStatus2& status, bool force) override;
  void refreshRegisterAt(u32 id, u64 index, tStatus2& status) override;

  u32 getFieldLayout(u32 id, tFieldKinds kinds, tFieldMasks masks, tStatus2& status) override;

  // These three are not supported.
  void markAllDirty(tStatus2& status) override;
  bool isWritable(u32 id, tStatus2& status) override;
  bool isReadable(u32 id, tStatus2& status) override;

  u32 translateFieldId(u32 id, tStatus2&) override { return id; }
  const char* getCurrentVersion() const override { return map_.getVersionString1(); }
  const char* getOldestCompatibleVersion() const override { return map_.getVersionString2(); }
  const char* getName() const override { return ""; }

 private:
  iFieldIdRegMap& map_;
};

}  // namespace nQelPellam100
