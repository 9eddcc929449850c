#pragma once

#include <qel/broker/guid.h>

#include "bus/bridge_window.h"
#include "bus/device_register_layout.h"
#include "bus/engine_records.h"
#include "bus/register_space.h"
#include "frame/dma_configuration.h"
#include "frame/owned_pointer_vector.h"

namespace nQelPellam100 {

class tBrdServices;
class tBusInterface;
class tConfigIOPort2Helper;
class tConfigPortHelper;
class tCounter;
class tKrxEndpointRegMap;
class tStatusPushMemoryManager;
class tStreamCircuitRegMap;
class tTriggers;
class tZorbelDMAChannel;
class tZorbelInterruptQueue;

using tRegisterLayouts = tSequence<const tDeviceRegisterLayout*>;

/// The hardware root of one module: it maps and identifies the bridge chip and builds its interrupt queue, DMA channels
/// and configuration-port helpers, and a map for each block of the timing controller that the layouts list. Nothing
/// changes after construction, so the accessors take no lock. A bus whose construction failed is safe to destroy.
class tZorbelKRX9Bus {
 public:
  /// The node must outlive the bus.
  tZorbelKRX9Bus(bool simulated, iDevice& node, const tRegisterLayouts& layouts, const tGUID& deviceGUID,
                 tStatus2& status);
  tZorbelKRX9Bus(const tZorbelKRX9Bus&) = delete;
  tZorbelKRX9Bus& operator=(const tZorbelKRX9Bus&) = delete;
  ~tZorbelKRX9Bus();

  // Each answers null under an error, and null with kBadState when the module has no such instance.
  tZorbelDMAChannel* getDMAChannel(u32 number, tStatus2& status) const;
  tAI* getAI(tStatus2& status) const;
  tAIEngineRecord* getAIEngine(tStatus2& status) const;
  tAO* getAO(tStatus2& status) const;
  tAOEngineRecord* getAOEngine(tStatus2& status) const;
  tBrdServices* getBrdServices(tStatus2& status) const;
  tBusInterface* getBusInterface(tStatus2& status) const;
  tCounter* getCounter(u32 number, tStatus2& status) const;
  tDI* getDI(tStatus2& status) const;
  tDO* getDO(tStatus2& status) const;
  tKrxEndpointRegMap* getEndpoint(tStatus2& status) const;
  tStreamCircuitRegMap* getStreamCircuit(u32 number, tStatus2& status) const;
  tTriggers* getTriggers(tStatus2& status) const;
  /// This one answers under an error too.
  tStatusPushMemoryManager* getStatusPushManager(tStatus2& status) const;

  bool isSimulated() const { return simulated_; }
  const tGUID& getDeviceGUID() const { return deviceGUID_; }
  /// Where register windows start from.
  u8* getMappedBase() const { return space_.getBase(); }
  /// Where mapped-IO addresses start from: the BAR's physical address, or that of the simulated registers.
  u64 getRegisterSpaceAddress() const { return space_.getAddress(); }
  tDMAConfiguration& getDMAConfiguration() { return dma_; }

  // Null when the construction did not get that far.
  iPlatformDevice* getPlatformDevice() const { return space_.getPlatformDevice(); }
  tBridgeWindow* getBridgeWindow() { return bridge_.base() != nullptr ? &bridge_ : nullptr; }
  tZorbelInterruptQueue* getInterruptQueue() const { return queue_.get(); }
  tConfigPortHelper* getConfigPortHelper() const { return configPorts_.get(); }
  tConfigIOPort2Helper* getConfigIOPort2Helper() const { return configIOPort2_.get(); }

 private:
  struct tBlocks;

  void identifyBridge(size_t layoutCount, tStatus2& status);
  void createQueueAndChannels(iDevice& node, tStatus2& status);
  void createBlocks(const tRegisterLayouts& layouts, tStatus2& status);
  void seedStreamCircuits(tStatus2& status);

  const bool simulated_;
  const tGUID deviceGUID_;

  // Destroyed from the last to the first, which is the order the hardware needs.
  tDMAConfiguration dma_;
  tRegisterSpace space_;
  tBridgeWindow bridge_;
  tOwned<tZorbelInterruptQueue> queue_;
  tOwnedPointerVector<tZorbelDMAChannel> channels_;
  tOwned<tBlocks> blocks_;
  tOwnedPointerVector<tStatusPushMemoryManager> statusPushManagers_;
  tOwned<tConfigIOPort2Helper> configIOPort2_;
  tOwned<tConfigPortHelper> configPorts_;
};

}  // namespace nQelPellam100
