#pragma once

#include <span>

#include "primitives/channels/module_list.h"
#include "settings/records/output_channel_data.h"

namespace nQelPellam100 {

class iPXIe8676_PXIe8676AnalogInterfaceRegMap;
class tPuretoneGeneratorMaps;

/// The 8676's generators by output channel. The list is the driver's, and outlives those who are given it.
using tPureToneGenerators = std::span<tPuretoneGeneratorMaps* const>;

/// Programs the pure-tone generators of a task's 8676 outputs, and switches each output over to its generator.
class tPXIe_8676AOPuretoneChanConfigModule final : public iChannelModule {
 public:
  tPXIe_8676AOPuretoneChanConfigModule(tPureToneGenerators generators,
                                       iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd)
      : generators_(generators), frontEnd_(frontEnd) {}

  void setRecords(const tSequence<tPureToneRecord>& records, tStatus2& status);

  /// Before anything of a record is written: kBadOffset for a channel without a generator, and kBadSelector for more
  /// PID coefficients than there are registers, or a second or third list that is shorter than the first.
  void commit(tStatus2& status) override;

 private:
  void program(const tPureToneRecord& record, tStatus2& status);

  const tPureToneGenerators generators_;
  iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd_;
  tSequence<tPureToneRecord> records_;
};

}  // namespace nQelPellam100
