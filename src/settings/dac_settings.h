#pragma once

#include "settings/records/output_transfer_data.h"
#include "settings/settings_class.h"

namespace nQelVarnel100 {

/// The DAC channels of an output task. Its supervisor checks the list before each use of a record, so the result of
/// the walk is kept until the list is next read or assigned.
class tAORefactorDACSettings final : public tSettingsClass<tAORefactorDACSettings> {
 public:
  tSequence<tDACChannelRecord> channels;

  void readExternal(iObjectReader& reader, i32& status) override;

  /// kMemoryFull when the list or a resource name in it lost an allocation. An error, once kept, stays.
  void checkContainers(tStatus2& status) const;

  /// Null, with kBadSelector, when there is no such channel; a failed container check only shows in the status.
  const tDACChannelRecord* getChannelRecord(u32 index, tStatus2& status) const;

  static void fields(auto& self, auto& visit) { visit(self.channels); }

 private:
  struct tCheck {
    tCheck() = default;
    tCheck(const tCheck& other) : result(other.result) {}
    tCheck& operator=(const tCheck& other);

    tStatus2 result;
    bool due = true;
  };

  mutable tCheck check_;
};

}  // namespace nQelVarnel100
