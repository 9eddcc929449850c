#pragma once

#include "frame/owned.h"
#include "registers/bits.h"

namespace nQelPellam100 {

class tDirectRegisterRecord;
class tRegister;
class tRegisterRecord;

/// One register of either engine. An adapter holds no value: cache and dirty flag stay in the map, which it must not
/// outlive. Code uses it through a tAdaptedRegister, which offers only what the register can do.
class iRegisterAdapter {
 public:
  virtual ~iRegisterAdapter() = default;

  virtual void setBits(tBits bits, u32 value, tStatus2& status) = 0;
  virtual void writeBits(tBits bits, u32 value, tStatus2& status, bool force) = 0;
  virtual void writeValue(u32 value, tStatus2& status, bool force) = 0;
  virtual void flush(tStatus2& status) = 0;
  virtual u32 readValue(tStatus2& status) = 0;
  virtual u32 getValue() const = 0;
};

// Null when there is no memory.
tOwned<iRegisterAdapter> makeRegisterAdapter(tRegisterRecord& record);
tOwned<iRegisterAdapter> makeRegisterAdapter(tDirectRegisterRecord& record);
tOwned<iRegisterAdapter> makeRegisterAdapter(tRegister& object);

}  // namespace nQelPellam100
