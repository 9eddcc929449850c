#pragma once

#include "drivers/resampling/engine_driver.h"
#include "primitives/channels/lumbra/channel_config.h"
#include "primitives/channels/lumbra/fault_detection.h"
#include "primitives/streams/lumbra_raw_stream.h"
#include "regmaps/modules/lumbra/lumbra_set.h"
#include "supervisors/reservation/set_exclusive_strategy.h"

namespace nQelVarnel100 {

/// The PXIe-8557: four input channels with AC excitation on four timing engines, fault detection and a raw stream.
class tLumbraDriver final : public tImplements<tLumbraDriver, tEngineFamilyDriver<tLumbraModuleRegMaps>> {
 public:
  tLumbraDriver();
  ~tLumbraDriver() override { closeForDestruction(); }

 private:
  void createResources(tStatus2& status) override;
  void createSharedParts(tStatus2& status) override;
  void createChannels(tEngineUnit& engine, const tChannelConfigParts& parts, tStatus2& status) override;
  void createExtraParts(tStatus2& status) override;
  void addFamilyPools(u32 part, tStatus2& status) override;
  void destroyExtraParts(tStatus2& status) override;
  void destroySharedParts(tStatus2& status) override;
  bool testModule(tStatus2& status) override;

  /// Publishes a part of the analog board that the tasks of one owner share, and answers its strategy.
  tOwned<tSetExclusiveReservationStrategy> addBoardPool(tResourceName name, tStatus2& status);

  tOwned<tLumbraFrontEnd> frontEnd_;
  tOwnedPointerVector<tResamplingVibrexSingleDspSynchronizerModule> synchronizerModules_;
  tOwned<tLumbraFaultDetectionPrimitive> faultDetection_;
  tOwned<tLumbraRawInternalStreamPrimitive> rawStream_;
  tOwned<tSetExclusiveReservationStrategy> generalPurposeB_;
  tOwned<tSetExclusiveReservationStrategy> generalPurposeC_;
};

}  // namespace nQelVarnel100
