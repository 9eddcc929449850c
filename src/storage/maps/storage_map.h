#pragma once

#include <span>

#include "bus/server/reg_storage_map.h"
#include "storage/maps/field.h"

namespace nQelPellam100 {

class iDeviceWindow;

/// Access by key to the fields of one record in a device window. Changes become durable at commit.
class iStorageMap : public iRegStorageMap {
 public:
  /// Drops the uncommitted changes and reads the section again.
  virtual void refresh(tStatus& status) = 0;

  /// The field must be of that type code, and `values` are `count` of its elements (for strings, `tBasicString`s).
  virtual void setTyped(tFieldType type, u32 key, u64 index, u64 count, const void* values, tStatus& status) = 0;
  virtual void getTyped(tFieldType type, u32 key, u64 index, u64 count, void* values, tStatus& status) = 0;

  /// Whether the stored CRC is that of the present contents, committed or not.
  virtual bool verifyCRC(tStatus& status) = 0;

  template <class T>
  void setValues(u32 key, u64 index, u64 count, const T* values, tStatus& status) {
    setTyped(kFieldTypeOf<T>, key, index, count, values, status);
  }
  template <class T>
  void getValues(u32 key, u64 index, u64 count, T* values, tStatus& status) {
    getTyped(kFieldTypeOf<T>, key, index, count, values, status);
  }

  /// One element of a field of the map's record: `map.get(map.kGain, status, channel)`. 0 after a failure.
  template <class T>
  T get(const tTypedField<T>& field, tStatus& status, u64 index = 0) {
    T value{};
    getValues(field.key, index, 1, &value, status);
    return value;
  }
  template <class T>
  void set(const tTypedField<T>& field, const std::type_identity_t<T>& value, tStatus& status, u64 index = 0) {
    setValues(field.key, index, 1, &value, status);
  }
};

class iStorageMapChecksum {
 public:
  virtual u32 compute(std::span<const u8> data, tStatus& status) = 0;

 protected:
  ~iStorageMapChecksum() = default;
};

/// Where a record lies and how it is stored.
struct tStorageMapSection {
  static constexpr u32 kBigEndian = 1;

  u64 baseAddress;
  u64 size;
  u32 byteOrder = 0;
  /// With both, commit keeps element 0 of the field (four bytes at most) equal to the checksum of all other bytes.
  iStorageMapChecksum* checksum = nullptr;
  const tStorageMapField* crcField = nullptr;
  const char* currentVersion = "1.0.0d0";
  const char* oldestCompatibleVersion = "1.0.0d0";
};

/// The engine of all storage maps. It caches and locks nothing: each element is one call of the window.
class tStorageMap : public iStorageMap {
 public:
  /// The window must outlive every use, but the destructor does not touch it.
  tStorageMap(iDeviceWindow& device, const tStorageMapSection& section) : device_(device), section_(section) {}

  const char* getCurrentVersion() const final { return section_.currentVersion; }
  const char* getOldestCompatibleVersion() const final { return section_.oldestCompatibleVersion; }
  void commit(bool force, tStatus& status) final;
  void refresh(tStatus& status) final;
  u64 getFieldCount(u32 key, tStatus& status) final;
  u64 getFieldElementSize(u32 key, tStatus& status) final;
  void writeFieldBytes(u32 key, u64 index, u64 count, const void* source, u64 elementSize, tStatus& status) final;
  void readFieldBytes(u32 key, u64 index, u64 count, void* destination, u64 elementSize, tStatus& status) final;
  void setTyped(tFieldType type, u32 key, u64 index, u64 count, const void* values, tStatus& status) final;
  void getTyped(tFieldType type, u32 key, u64 index, u64 count, void* values, tStatus& status) final;
  bool verifyCRC(tStatus& status) final;

  /// Null exactly when the status ends up holding an error.
  virtual const tStorageMapField* getFieldDescriptor(u32 key, tStatus& status) const = 0;

 protected:
  static const tStorageMapField* findField(std::span<const tStorageMapField> fields, u32 key, const tOrigin& unknownKey,
                                           tStatus& status);

 private:
  const tStorageMapField* admit(u32 key, u64 index, u64 count, const void* buffer, const tOrigin& origin,
                                tStatus& status) const;
  void refuseCRCField(u32 key, const tOrigin& origin, tStatus& status) const;
  bool hasCRC() const { return section_.checksum && section_.crcField; }
  u32 computeCRC(tStatus& status);

  u64 addressOf(const tStorageMapField& field, u64 index) const;
  bool isReversed(const tStorageMapField& field) const;
  void convert(const tStorageMapField& field, u8* element) const;
  void writeElements(const tStorageMapField& field, u64 index, u64 count, const void* source, tStatus& status);
  void readElements(const tStorageMapField& field, u64 index, u64 count, void* destination, tStatus& status);
  void writeStrings(const tStorageMapField& field, u64 index, std::span<const tBasicString> strings, tStatus& status);
  void readStrings(const tStorageMapField& field, u64 index, std::span<tBasicString> strings, tStatus& status);

  iDeviceWindow& device_;
  tStorageMapSection section_;
};

/// The map of one record type, which supplies the field constants, their table `kFields` and the origin `kUnknownKey`.
template <class tRecord>
class tRecordStorageMap final : public tStorageMap, public tRecord {
 public:
  using tStorageMap::tStorageMap;

  const tStorageMapField* getFieldDescriptor(u32 key, tStatus& status) const override {
    return findField(tRecord::kFields, key, tRecord::kUnknownKey, status);
  }
};

}  // namespace nQelPellam100
