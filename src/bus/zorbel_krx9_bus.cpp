#include "bus/zorbel_krx9_bus.h"

#include <algorithm>

#include "bus/dma/dma_channel.h"
#include "bus/dma/dma_geometry.h"
#include "bus/interrupts/interrupt_queue.h"
#include "bus/mapped_block.h"
#include "bus/ports/config_io_port2_helper.h"
#include "bus/ports/config_port_helper.h"
#include "bus/status_push/memory_manager.h"
#include "regmaps/controller/ai.h"
#include "regmaps/controller/ao.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/controller/bus_interface.h"
#include "regmaps/controller/counter.h"
#include "regmaps/controller/di.h"
#include "regmaps/controller/do.h"
#include "regmaps/controller/generic_timer.h"
#include "regmaps/controller/krx_endpoint_reg_map.h"
#include "regmaps/controller/stream_circuit_reg_map.h"
#include "regmaps/controller/triggers.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tZorbelKRX9Bus";

// Bridge registers.
constexpr u32 kSignatureRegister = 0x00;
constexpr u32 kFirstChannelRegister = 0x1C;
constexpr u32 kDMAControlRegister = 0xA4;
constexpr u32 kWindowSizeRegister = 0x1090;

constexpr u32 kSignature = 0xC0107AD0;
constexpr u32 kDMAControlEnables = 0x8000E000;
constexpr u32 kWindowSizeLog2Mask = 0x1F;
/// In the node's bus capabilities: the device's interrupt needs no check.
constexpr u32 kNoInterruptCheck = 1u << 25;

// What a simulated device shows in place of the hardware.
constexpr u64 kSimulatedWindowSize = 0x10000;
constexpr u32 kGeometryOf8Channels = 0x50389030;
constexpr u32 kGeometryOf16Channels = 0x50489030;
constexpr u32 kStreamCircuitSizeRegister = 0x814;
constexpr u32 kSimulatedStreamCircuitSizes[] = {8190, 1020, 1020, 1020, 1020, 1023, 16382, 8191};

void simulateIdentity(const tBridgeWindow& bridge, size_t layoutCount) {
  bridge.write32(kSignatureRegister, kSignature);
  bridge.write32(tDMAGeometry::kRegister, layoutCount > 1 ? kGeometryOf16Channels : kGeometryOf8Channels);
  // Two further identification words, which the module itself never reads.
  bridge.write32(0x10, 0x02090004);
  bridge.write32(0x04, 0x08022918);
  bridge.write32(kFirstChannelRegister, 0x2000);
}

template <class tMap, u32 kMode>
struct tInputEngineBlock : tMappedBlock<tMap> {
  using tMappedBlock<tMap>::tMappedBlock;
  tInputEngineRecord<tMap> engine{this->map, this->map.inTimer, kMode};
};

template <class tMap>
struct tOutputEngineBlock : tMappedBlock<tMap> {
  using tMappedBlock<tMap>::tMappedBlock;
  tOutputEngineRecord<tMap> engine{this->map, this->map.outTimer};
};

/// The instances of one kind of block. They are destroyed from the last to the first.
template <class tBlock>
class tBlockList {
 public:
  tBlockList() = default;
  tBlockList(const tBlockList&) = delete;
  ~tBlockList() {
    while (!blocks_.empty()) blocks_.removeLast();
  }

  void create(u8* controllerBase, const tBlockEntry& entry, tStatus2& status) {
    if (!entry.isPresent()) return;
    const u32 count = entry.count;
    blocks_.reserve(blocks_.size() + count, status, {kSource, __LINE__});
    for (u32 instance = 0; instance < count && status.isNotFatal(); ++instance) {
      blocks_.append(make<tBlock>(status, controllerBase, entry, instance, status), status, {kSource, __LINE__});
    }
  }

  size_t size() const { return blocks_.size(); }
  tBlock& operator[](size_t index) const { return *blocks_[index]; }

 private:
  tSequence<tOwned<tBlock>> blocks_;
};

/// Block `number` of one of the lists, by the accessors' common rule.
template <class tBlocks, class tBlock>
tBlock* findBlock(const tOwned<tBlocks>& blocks, tBlockList<tBlock> tBlocks::*list, u32 number, tStatus2& status,
                  const tOrigin& origin) {
  if (blocks == nullptr || number >= (*blocks.*list).size()) setTStatus2(status, kBadState, origin);
  return status.isFatal() ? nullptr : &(*blocks.*list)[number];
}

template <class tMap>
tMap* mapOf(tMappedBlock<tMap>* block) {
  return block != nullptr ? &block->map : nullptr;
}

template <class tBlock>
auto* engineOf(tBlock* block) {
  return block != nullptr ? &block->engine : nullptr;
}

}  // namespace

struct tZorbelKRX9Bus::tBlocks {
  void create(u8* controllerBase, const tDeviceRegisterLayout& layout, tStatus2& status) {
    analogInput.create(controllerBase, layout.analogInput, status);
    analogOutput.create(controllerBase, layout.analogOutput, status);
    boardServices.create(controllerBase, layout.boardServices, status);
    busInterface.create(controllerBase, layout.busInterface, status);
    counters.create(controllerBase, layout.counter, status);
    digitalInput.create(controllerBase, layout.digitalInput, status);
    digitalOutput.create(controllerBase, layout.digitalOutput, status);
    endpoints.create(controllerBase, layout.endpoint, status);
    genericTimers.create(controllerBase, layout.genericTimer, status);
    streamCircuits.create(controllerBase, layout.streamCircuit, status);
    triggers.create(controllerBase, layout.triggers, status);
  }

  tBlockList<tInputEngineBlock<tAI, 1>> analogInput;
  tBlockList<tOutputEngineBlock<tAO>> analogOutput;
  tBlockList<tMappedBlock<tBrdServices>> boardServices;
  tBlockList<tMappedBlock<tBusInterface>> busInterface;
  tBlockList<tMappedBlock<tCounter>> counters;
  tBlockList<tInputEngineBlock<tDI, 0>> digitalInput;
  tBlockList<tOutputEngineBlock<tDO>> digitalOutput;
  tBlockList<tMappedBlock<tKrxEndpointRegMap>> endpoints;
  tBlockList<tInputEngineBlock<tGenericTimer, 0>> genericTimers;
  tBlockList<tMappedBlock<tStreamCircuitRegMap>> streamCircuits;
  tBlockList<tMappedBlock<tTriggers>> triggers;
};

tZorbelKRX9Bus::tZorbelKRX9Bus(bool simulated, iDevice& node, const tRegisterLayouts& layouts, const tGUID& deviceGUID,
                               tStatus2& status)
    : simulated_(simulated), deviceGUID_(deviceGUID), dma_(tDMAConfiguration::tAddressing::k64Bit) {
  if (layouts.empty() || layouts.front() == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
  reportFailure(layouts, status, {kSource, __LINE__});
  if (status.isFatal()) return;
  const tDeviceRegisterLayout& first = *layouts.front();

  space_.map(node, first.controllerOffset + first.controllerLength, simulated, status);
  identifyBridge(layouts.size(), status);
  createQueueAndChannels(node, status);
  createBlocks(layouts, status);
  configPorts_ = make<tConfigPortHelper>(status, bridge_, first.controllerOffset, status);
  configIOPort2_ = make<tConfigIOPort2Helper>(status, bridge_, status);
  if (simulated) seedStreamCircuits(status);
}

tZorbelKRX9Bus::~tZorbelKRX9Bus() = default;

void tZorbelKRX9Bus::identifyBridge(size_t layoutCount, tStatus2& status) {
  if (status.isFatal()) return;
  u8* const base = space_.getBase();
  if (simulated_) {
    bridge_ = {base, kSimulatedWindowSize};
    simulateIdentity(bridge_, layoutCount);
  } else {
    bridge_ = {base, u64{1} << (readRegister<u32>(base + kWindowSizeRegister) & kWindowSizeLog2Mask)};
  }
  if (bridge_.read32(kSignatureRegister) != kSignature) setTStatus2(status, kHardwareTimeout, {kSource, __LINE__});
}

void tZorbelKRX9Bus::createQueueAndChannels(iDevice& node, tStatus2& status) {
  if (status.isFatal()) return;
  const bool noCheck = node.getProperty(kBusCapabilitiesProperty, nullptr) & kNoInterruptCheck;
  const tDMAGeometry geometry{bridge_.read32(tDMAGeometry::kRegister)};
  const u32 count = geometry.channelCount();
  const u64 firstChannel = bridge_.read32(kFirstChannelRegister);
  const auto offsetOf = [&](u32 number) { return firstChannel + u64{number} * geometry.channelSize(); };

  // These numbers come from the device, and every channel is written to as it is built.
  if (offsetOf(count - 1) + tTambDMAChannelControl::kRegisterSpan > space_.getLength())
    setTStatus2(status, kHardwareTimeout, {kSource, __LINE__});

  queue_ = make<tZorbelInterruptQueue>(status, bridge_, dma_, noCheck, count, status);
  channels_.reserveWithStatus(count, status, {kSource, __LINE__});
  for (u32 number = 0; number < count && status.isNotFatal(); ++number) {
    u8* const registers = bridge_.base() + offsetOf(number);
    channels_.pushBack(make<tZorbelDMAChannel>(status, *queue_, registers, geometry.channelSize(), number), status,
                       {kSource, __LINE__});
  }
  if (status.isNotFatal()) {
    bridge_.write32(kDMAControlRegister, bridge_.read32(kDMAControlRegister) | kDMAControlEnables);
  }
}

void tZorbelKRX9Bus::createBlocks(const tRegisterLayouts& layouts, tStatus2& status) {
  blocks_ = make<tBlocks>(status);
  for (size_t index = 0; index < layouts.size() && status.isNotFatal(); ++index) {
    blocks_->create(space_.getBase() + layouts.front()->controllerOffset, *layouts[index], status);
    if (index < blocks_->endpoints.size()) {
      statusPushManagers_.pushBack(
          make<tStatusPushMemoryManager>(status, simulated_, blocks_->endpoints[index].map, status), status,
          {kSource, __LINE__});
    }
  }
}

void tZorbelKRX9Bus::seedStreamCircuits(tStatus2& status) {
  if (status.isFatal()) return;
  const size_t count = std::min(blocks_->streamCircuits.size(), std::size(kSimulatedStreamCircuitSizes));
  for (size_t n = 0; n < count; ++n) {
    blocks_->streamCircuits[n].window.write32(kStreamCircuitSizeRegister, kSimulatedStreamCircuitSizes[n], status);
  }
}

tZorbelDMAChannel* tZorbelKRX9Bus::getDMAChannel(u32 number, tStatus2& status) const {
  if (number >= channels_.size()) setTStatus2(status, kBadState, {kSource, __LINE__});
  return status.isFatal() ? nullptr : channels_[number];
}

tAI* tZorbelKRX9Bus::getAI(tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::analogInput, 0, status, {kSource, __LINE__}));
}

tAIEngineRecord* tZorbelKRX9Bus::getAIEngine(tStatus2& status) const {
  return engineOf(findBlock(blocks_, &tBlocks::analogInput, 0, status, {kSource, __LINE__}));
}

tAO* tZorbelKRX9Bus::getAO(tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::analogOutput, 0, status, {kSource, __LINE__}));
}

tAOEngineRecord* tZorbelKRX9Bus::getAOEngine(tStatus2& status) const {
  return engineOf(findBlock(blocks_, &tBlocks::analogOutput, 0, status, {kSource, __LINE__}));
}

tBrdServices* tZorbelKRX9Bus::getBrdServices(tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::boardServices, 0, status, {kSource, __LINE__}));
}

tBusInterface* tZorbelKRX9Bus::getBusInterface(tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::busInterface, 0, status, {kSource, __LINE__}));
}

tCounter* tZorbelKRX9Bus::getCounter(u32 number, tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::counters, number, status, {kSource, 161}));
}

tDI* tZorbelKRX9Bus::getDI(tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::digitalInput, 0, status, {kSource, __LINE__}));
}

tDO* tZorbelKRX9Bus::getDO(tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::digitalOutput, 0, status, {kSource, __LINE__}));
}

tKrxEndpointRegMap* tZorbelKRX9Bus::getEndpoint(tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::endpoints, 0, status, {kSource, 202}));
}

tStreamCircuitRegMap* tZorbelKRX9Bus::getStreamCircuit(u32 number, tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::streamCircuits, number, status, {kSource, __LINE__}));
}

tTriggers* tZorbelKRX9Bus::getTriggers(tStatus2& status) const {
  return mapOf(findBlock(blocks_, &tBlocks::triggers, 0, status, {kSource, __LINE__}));
}

tStatusPushMemoryManager* tZorbelKRX9Bus::getStatusPushManager(tStatus2& status) const {
  if (!statusPushManagers_.empty()) return statusPushManagers_[0];
  setTStatus2(status, kBadState, {kSource, __LINE__});
  return nullptr;
}

}  // namespace nQelPellam100
