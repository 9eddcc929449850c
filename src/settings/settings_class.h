#pragma once

#include <qel/resources/primitive_settings.h>

#include "settings/wire/fields.h"

namespace nQelVarnel100 {

/// The frame of a settings class, which adds nothing but public members and their field list. On the wire the fields
/// come first and the base last. The bodies are instantiated once, in settings_class.cpp.
template <class tSelf>
class tSettingsClass : public tImplements<tSelf, tPrimitiveSettings> {
 public:
  iCloneable* clone(i32& status) const override;
  void writeExternal(iObjectWriter& writer, i32& status) const override;
  void readExternal(iObjectReader& reader, i32& status) override;

  /// The class's container check: kMemoryFull when a container of the class, or of a record that is a member of the
  /// class, lost an allocation. Containers that lie deeper are checked when their record is written or read.
  void checkContainers(tStatus2& status) const;

 protected:
  /// Runs the container check; false when the status then holds an error.
  bool passesCheck(i32& status) const;

 private:
  const tSelf& self() const { return static_cast<const tSelf&>(*this); }
};

}  // namespace nQelVarnel100
