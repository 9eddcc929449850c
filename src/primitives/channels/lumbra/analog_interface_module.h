#pragma once

#include "frame/owned_pointer_vector.h"
#include "frame/sync.h"
#include "primitives/channels/module_list.h"
#include "regmaps/modules/lumbra/ac_ex_meas_dsp.h"
#include "settings/records/resampling_input_data.h"

namespace nQelPellam100 {

class tLumbraModuleRegMaps;

/// What the channel primitives of one Lumbra module share. The driver owns it.
struct tLumbraFrontEnd {
  static constexpr u32 kChannelCount = 4;

  tLumbraFrontEnd(tLumbraModuleRegMaps& maps, tStatus2& status) : maps(maps), excitationLock(status) {}

  tLumbraModuleRegMaps& maps;
  /// By channel.
  tOwnedPointerVector<tAcExMeasDspRegMap> dsps;
  /// Guards the two excitation registers in which every channel has a byte.
  tMutex excitationLock;
};

/// Programs the excitation, the calibration words, the analog board and the measurement DSP of a task's channels.
class tLumbraAnalogInterfaceChanConfigModule final : public iChannelModule {
 public:
  explicit tLumbraAnalogInterfaceChanConfigModule(tLumbraFrontEnd& frontEnd) : frontEnd_(frontEnd) {}

  void setRecords(const tSequence<tLumbraChannelEntry>& records, tStatus2& status);

  /// kBadSelector for a channel that does not exist, before its record writes anything.
  void commit(tStatus2& status) override;
  /// Switches the excitation off, whatever the status holds.
  void uncommit(tStatus2& status) override;

  /// Once for each open of the module, and for all of its channels.
  void loadDspCoefficients(tStatus2& status);

 private:
  void program(const tLumbraChannelEntry& record, tStatus2& status);
  // Each answers whether the channel has anything new to apply.
  bool programCalibration(const tLumbraChannelEntry& record, tStatus2& status);
  bool programDsp(const tLumbraChannelEntry& record, tStatus2& status);

  void selectExcitation(u32 selection, u32 mask, tStatus2& status);
  void commandExcitation(u32 commands, tStatus2& status);

  tLumbraFrontEnd& frontEnd_;
  tSequence<tLumbraChannelEntry> records_;
};

}  // namespace nQelPellam100
