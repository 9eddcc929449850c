#pragma once

#include "bus/server/regi_marshal.h"
#include "drivers/base/driver.h"
#include "drivers/parts/controller_input.h"
#include "drivers/parts/input_stream_resources.h"
#include "drivers/parts/module_endpoint.h"
#include "storage/maps/flash_storage.h"

namespace nQelPellam100 {
class tOnboardVCXO_PLLPrimitive;
class tPXIe_8535ChannelConfigPrimitive;
class tPXIe_8535FIFOAdapterPrimitive;
class tPXIe_8535InputTimingControllerPrimitive;
class tSimpleReserverList;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

class tKRX9InputEventNotifierAdapter;
class tModuleAccessoryBlocks;

/// The module's own engine raises no events, so the notifier is that of any input timing controller.
using tPXIe_8535EventNotifierAdapter = tKRX9InputEventNotifierAdapter;

/// The driver of the 8535, a 32-channel input module with a PLL and a timing engine of its own. It shows its registers
/// and its flash to tools through a register-access server, and can replace its FPGA's image.
class tPXIe_8535Driver final : public tImplements<tPXIe_8535Driver, tPXIe_VXDriver> {
 public:
  /// In: the image, which ends in the signature that the module's flash holds. The device need not be open.
  static constexpr u32 kWriteFPGAImage = 57;

  tPXIe_8535Driver();
  ~tPXIe_8535Driver() override;

  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 private:
  struct tPublishedMaps;

  void addRegisterLayouts(tStatus2& status) override;
  u32 getFPGAOldestCompatibleVersion(tStatus2& status) override;
  u32 getFPGAVersion(tStatus2& status) override;
  void prepareForReboot(tStatus2& status) override;
  void createEEPROM(tStatus2& status) override;
  void createResources(tStatus2& status) override;
  void createResourcePools(tStatus2& status) override;
  void createRoutables(tStatus2& status) override;
  void destroyResources(tStatus2& status) override;
  bool selfTest(tStatus2& status) override;

  void createMaps(tStatus2& status);
  void createTiming(tStatus2& status);
  void createChannels(tStatus2& status);
  void createNotifier(tStatus2& status);
  void createAccessory(tStatus2& status);
  void buildFlashStorage(tStatus2& status);

  void writeFPGAImage(iControlParameterBlock* in, tStatus2& status);
  void reachFlashWhileClosed(tStatus2& status);
  bool isSignedForThisModule(std::span<const u8> image, tStatus2& status) const;

  tRegiMarshal server_;
  tOwned<tModuleEndpoint> endpoint_;
  tOwned<tStreamCircuitBlock> streamCircuit_;
  tOwned<tPublishedMaps> maps_;
  tControllerInput input_{chipset_};
  tOwned<tPXIe_8535FIFOAdapterPrimitive> fifo_;
  tOwned<tOnboardVCXO_PLLPrimitive> pll_;
  tOwned<tPXIe_8535InputTimingControllerPrimitive> timing_;
  tOwned<tPXIe_8535ChannelConfigPrimitive> channels_;
  tOwned<tPXIe_8535EventNotifierAdapter> notifier_;
  tOwned<tSimpleReserverList> reservers_;
  tInputStreamResources stream_;
  tOwned<tModuleAccessoryBlocks> accessoryBlocks_;
  tFlashStorage flash_;
};

}  // namespace nQelVarnel100
