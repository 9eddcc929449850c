#include "drivers/routing/device_node.h"

#include "drivers/routing/shared_inflation.h"
#include "frame/owned.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "createRoutingDeviceNode";

constexpr u32 kAllTerminalSets = 0xFFFFFFFF;

void addRoutables(tRoutingDeviceNode& node, const tRoutableLayout& layout, const tComponentConfigurationNode* slice,
                  std::span<iRoutableResource* const> routables, tStatus2& status) {
  for (u32 index = 0; index < layout.records.size(); ++index) {
    iRoutableResource* const routable = index > 0 || layout.hasFirstRoutable ? routables[index] : nullptr;
    const bool isTriggerLines = layout.onTimingController && index + 1 == layout.records.size();
    node.addRoutable2(index, routable, slice, layout.records[index], 0, isTriggerLines, status);
    slice += layout.records[index];
  }
}

}  // namespace

void createRoutingDeviceNode(tRoutingFamily family, iDevice* device, const tGUID& deviceGUID,
                             std::span<iRoutableResource* const> routables, u32 terminalSetsMask, tStatus2& status) {
  const tRoutingData& data = routingDataOf(family);
  if (routables.size() != data.layout.records.size()) setTStatus2(status, kBadCount, {kSource, __LINE__});
  tOwned<tRoutingDeviceNode> node = make<tRoutingDeviceNode>(status, status);
  if (node == nullptr) return;
  node->setGeneratorVersion(kRoutingGeneratorVersion, status);
  node->setTopographyClassName(data.topographyClass, status);
  node->setDIMDevice(device, status);
  node->setVerticesCount(data.vertices, status);
  node->setTerminalSetsMask(data.layout.onTimingController ? terminalSetsMask : kAllTerminalSets, status);

  // The node points into the component table, so it holds a reference for as long as it exists.
  tSharedComponents& components = tSharedComponents::of(family);
  components.acquire(status);
  if (status.isFatal()) return;
  addRoutables(*node, data.layout, components.get(), routables, status);
  tPoolOfRoutingPools::addDevice(deviceGUID, node.get(), status);
  if (status.isNotFatal()) {
    static_cast<void>(node.release());  // now the pool's
    return;
  }
  node.reset();
  runDiscarded([&](tStatus2& own) { components.release(own); });
}

void removeRoutingDeviceNode(tRoutingFamily family, const tGUID& deviceGUID, tStatus2& status) {
  if (status.isFatal()) return;
  tOwned<tRoutingDeviceNode> node(tPoolOfRoutingPools::removeDevice(deviceGUID, status));
  if (node == nullptr) return;
  node.reset();
  runMerged(status, [&](tStatus2& step) { tSharedComponents::of(family).release(step); });
}

}  // namespace nQelVarnel100
