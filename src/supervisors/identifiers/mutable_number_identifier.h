#pragma once

#include <qel/resources/identifiers.h>

#include "frame/namespaces.h"

namespace nQelVarnel100 {

/// Asks an interchangeable pool for one of its copies. The pool writes its choice into the current index and puts the
/// configured one back on release.
class tMutableNumberIdentifier final : public tImplements<tMutableNumberIdentifier, iResourceIdentifier> {
 public:
  static constexpr i32 kAnyIndex = -1;

  explicit tMutableNumberIdentifier(i32 index = kAnyIndex) : configuredIndex_(index), currentIndex_(index) {}

  i32 getConfiguredIndex() const { return configuredIndex_; }
  i32 getCurrentIndex() const { return currentIndex_; }

  /// Sets both.
  void setIndex(i32 index) { configuredIndex_ = currentIndex_ = index; }
  void setCurrentIndex(i32 index) { currentIndex_ = index; }

  /// The same for all, as the value changes during a reservation.
  u32 getHashCode() const override { return 0; }
  bool equalTo(const iResourceIdentifier* other) const override;

  iCloneable* clone(i32& status) const override;
  void writeExternal(iObjectWriter& writer, i32& status) const override;
  void readExternal(iObjectReader& reader, i32& status) override;

 private:
  i32 configuredIndex_;
  i32 currentIndex_;
};

}  // namespace nQelVarnel100
