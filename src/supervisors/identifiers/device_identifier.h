#pragma once

#include <qel/resources/identifiers.h>

#include "frame/namespaces.h"

namespace nQelVarnel100 {

/// Equal to every identifier that names its device, so a pool published under it answers for all of that device.
class tRavik_GUIDIdentifier final : public tImplements<tRavik_GUIDIdentifier, iResourceIdentifier> {
 public:
  tRavik_GUIDIdentifier() = default;
  explicit tRavik_GUIDIdentifier(const tGUID& guid) : guid_(guid) {}

  const tGUID& getGUID() const { return guid_; }

  u32 getHashCode() const override { return guid_.getHashCode(); }
  bool equalTo(const iResourceIdentifier* other) const override;

  iCloneable* clone(i32& status) const override;
  void writeExternal(iObjectWriter& writer, i32& status) const override;
  void readExternal(iObjectReader& reader, i32& status) override;

 private:
  tGUID guid_;
};

}  // namespace nQelVarnel100
