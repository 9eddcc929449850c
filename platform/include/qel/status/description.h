#pragma once

#include <qel/broker/externalizable.h>

#include <array>
#include <span>

namespace nQelSarvo100 {

/// The kind of report item that names a property of the task.
inline constexpr u32 kPropertyReportItem = 43;

/// A property, in the form in which it can be added to a description.
class tPropertyIDReportable {
 public:
  explicit tPropertyIDReportable(u32 propertyID) : propertyID_(propertyID) {}

  u32 getPropertyID() const { return propertyID_; }

 private:
  u32 propertyID_;
};

struct tReportItem {
  u32 kind = 0;
  u32 value = 0;

  bool operator==(const tReportItem&) const = default;
};

/// Travels with an error and tells user mode what it refers to. It never allocates, so it can be built at any level.
class tStatus2Description
    : public nQelLisk100::tImplements<tStatus2Description, nQelLisk100::iCloneableExternalizable> {
 public:
  static constexpr u32 kMaxItems = 8;

  /// kMemoryFull when there is no room for another item.
  void addReportItem(u32 kind, const tPropertyIDReportable& item, tStatus2& status);
  std::span<const tReportItem> getItems() const { return {items_.data(), count_}; }

  /// The items as text, cut to the buffer and terminated.
  void toString(char* buffer, size_t size) const;

  nQelLisk100::iCloneable* clone(i32& status) const override;
  void writeExternal(nQelLisk100::iObjectWriter& writer, i32& status) const override;
  void readExternal(nQelLisk100::iObjectReader& reader, i32& status) override;

 private:
  std::array<tReportItem, kMaxItems> items_{};
  u32 count_ = 0;
};

}  // namespace nQelSarvo100

extern template struct nQelLisk100::tClassWord<nQelSarvo100::tStatus2Description>;
