#pragma once

#include <qel/broker/object.h>

namespace nQelLisk100 {

class iObjectReader;
class iObjectWriter;

class iCloneable : public tImplements<iCloneable> {
 public:
  /// A copy in platform memory, which the caller owns, or null. `cloneObject` is the usual body.
  virtual iCloneable* clone(i32& status) const = 0;
};

/// An object that crosses between user mode and the kernel. It reads exactly the bytes that it writes.
class iExternalizable : public tImplements<iExternalizable> {
 public:
  virtual void writeExternal(iObjectWriter& writer, i32& status) const = 0;
  virtual void readExternal(iObjectReader& reader, i32& status) = 0;
};

class iCloneableExternalizable
    : public tImplements<iCloneableExternalizable, tVirtual<iCloneable>, tVirtual<iExternalizable>> {};

}  // namespace nQelLisk100

extern template struct nQelLisk100::tClassWord<nQelLisk100::iCloneable>;
extern template struct nQelLisk100::tClassWord<nQelLisk100::iExternalizable>;
extern template struct nQelLisk100::tClassWord<nQelLisk100::iCloneableExternalizable>;
