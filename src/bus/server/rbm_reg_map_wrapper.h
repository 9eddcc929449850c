#pragma once

#include "bus/server/reg_map.h"
#include "registers/register_map.h"

namespace nQelPellam100 {

/// Presents a register-object map, which must outlive it, to the server. Its arrays count as single registers, so it
/// has no indexed operations, and it gives no field layouts.
class tRbmRegMapWrapper final : public iRegMap {
 public:
  explicit tRbmRegMapWrapper(tRegisterMap& map) : map_(map) {}

  void flushRegister(u32 id, tStatus2& status, bool force) override { map_.flushRegister(id, status, force); }
  void flushAll(u32 force, tStatus2& status) override { map_.flushAll(status, force != 0); }
  void markAllDirty(tStatus2& status) override;
  void setField(u32 id, u32 value, tStatus2& status) override { map_.setField(id, value, status); }
  void writeField(u32 id, u32 value, tStatus2& status, bool force) override {
    map_.writeField(id, value, status, force);
  }
  u32 getField(u32 id, tStatus2& status) override { return map_.getField(id, status); }
  u32 readField(u32 id, tStatus2& status) override { return map_.readField(id, status); }
  void refreshRegister(u32 id, tStatus2& status) override { map_.refreshRegister(id, status); }
  bool isWritable(u32 id, tStatus2& status) override;
  bool isReadable(u32 id, tStatus2& status) override;
  u32 translateFieldId(u32 id, tStatus2& status) override { return map_.getTable().translateFieldId(id, status); }

  const char* getCurrentVersion() const override { return map_.getTable().version; }
  const char* getOldestCompatibleVersion() const override { return map_.getTable().version; }
  const char* getName() const override { return map_.getTable().name; }

 private:
  tRegisterMap& map_;
};

}  // namespace nQelPellam100
