#include "registers/adapters/register_adapter.h"

#include "registers/by_id/record.h"
#include "registers/register.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tDirectRegisterRecordAdapter";

/// Over a shadowed record of a by-identifier map.
class tRegisterRecordAdapter final : public iRegisterAdapter {
 public:
  explicit tRegisterRecordAdapter(tRegisterRecord& record) : record_(record) {}

  void setBits(tBits bits, u32 value, tStatus2& status) override { record_.setBits(bits, value, status); }
  void writeBits(tBits bits, u32 value, tStatus2& status, bool force) override {
    record_.writeBits(bits, value, status, force);
  }
  void writeValue(u32 value, tStatus2& status, bool force) override { record_.write(value, status, force); }
  void flush(tStatus2& status) override { record_.flush(status); }
  u32 readValue(tStatus2& status) override { return record_.read(status); }
  u32 getValue() const override { return record_.get(); }

 private:
  tRegisterRecord& record_;
};

/// Over a direct record, which has no cache to set, flush or get.
class tDirectRegisterRecordAdapter final : public iRegisterAdapter {
 public:
  explicit tDirectRegisterRecordAdapter(tDirectRegisterRecord& record) : record_(record) {}

  void setBits(tBits, u32, tStatus2& status) override { setTStatus2(status, kNotWritable, {kSource, __LINE__}); }
  void writeBits(tBits bits, u32 value, tStatus2& status, bool) override {
    record_.writeDirectBits(bits, value, status);
  }
  void writeValue(u32 value, tStatus2& status, bool) override { record_.writeDirect(value, status); }
  void flush(tStatus2&) override {}
  u32 readValue(tStatus2& status) override { return record_.readDirect(status); }
  u32 getValue() const override { return 0; }

 private:
  tDirectRegisterRecord& record_;
};

/// Over a register of a register-object map, cached or direct.
class tRegisterObjectAdapter final : public iRegisterAdapter {
 public:
  explicit tRegisterObjectAdapter(tRegister& object) : object_(object) {}

  void setBits(tBits bits, u32 value, tStatus2& status) override { object_.setBits(bits, value, status); }
  void writeBits(tBits bits, u32 value, tStatus2& status, bool force) override {
    object_.writeBits(bits, value, status, force);
  }
  void writeValue(u32 value, tStatus2& status, bool force) override { object_.writeRegister(value, status, force); }
  void flush(tStatus2& status) override { object_.flush(status); }
  u32 readValue(tStatus2& status) override { return static_cast<u32>(object_.readRegister(status)); }
  u32 getValue() const override { return static_cast<u32>(object_.getRegister()); }

 private:
  tRegister& object_;
};

}  // namespace

tOwned<iRegisterAdapter> makeRegisterAdapter(tRegisterRecord& record) {
  return tryMake<tRegisterRecordAdapter>(record);
}

tOwned<iRegisterAdapter> makeRegisterAdapter(tDirectRegisterRecord& record) {
  return tryMake<tDirectRegisterRecordAdapter>(record);
}

tOwned<iRegisterAdapter> makeRegisterAdapter(tRegister& object) { return tryMake<tRegisterObjectAdapter>(object); }

}  // namespace nQelPellam100
