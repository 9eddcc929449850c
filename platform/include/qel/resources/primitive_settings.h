#pragma once

#include <qel/broker/externalizable.h>

namespace nQelRokkel100 {

using namespace nQelLisk100;

/// Where a runtime primitive identifier names a peer: there is none.
inline constexpr u32 kNoRuntimePrimitiveID = 0xFFFFFFFF;

/// The configuration of one primitive for one task. Peers find its supervisor by the runtime primitive identifier.
class iPrimitiveSettings : public tImplements<iPrimitiveSettings, iCloneableExternalizable> {
 public:
  virtual void setRuntimePrimitiveID(u32 id, tStatus2& status) = 0;
  virtual u32 getRuntimePrimitiveID(tStatus2& status) const = 0;
};

/// The base of every settings class. On the wire: the identifier as a u32.
class tPrimitiveSettings : public tImplements<tPrimitiveSettings, iPrimitiveSettings> {
 public:
  void setRuntimePrimitiveID(u32 id, tStatus2& status) override;
  u32 getRuntimePrimitiveID(tStatus2& status) const override;

  void writeExternal(iObjectWriter& writer, i32& status) const override;
  void readExternal(iObjectReader& reader, i32& status) override;

 private:
  u32 runtimePrimitiveID_ = kNoRuntimePrimitiveID;
};

}  // namespace nQelRokkel100

extern template struct nQelLisk100::tClassWord<nQelRokkel100::iPrimitiveSettings>;
extern template struct nQelLisk100::tClassWord<nQelRokkel100::tPrimitiveSettings>;
