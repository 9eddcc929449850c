/*
 * Gathers the description and the routables of a device node, and keeps a map from the words of a
 * device's GUID to its node. addDevice enters a node, removeDevice takes it out and hands it back,
 * and the find functions look it up, each under the mutex. The map holds plain pointers and owns
 * no node, so a node must stay alive while it is registered and while a caller still uses the
 * result of a lookup.
 */
#include <map>
#include <mutex>
#include "platform/hosted/status/report.h"

#include "platform/hosted/kernel/verifier.h"
#include "platform/hosted/routing/routing.h"

namespace nQelWendel210 {
namespace {

std::mutex mutex;
std::map<std::array<u32, 4>, tRoutingDeviceNode*> nodes;
const hosted::tResetHook forget([] { nodes.clear(); });

template <class T>
void keep(T& member, const T& value, const tStatus2& status) {
  // Once the status holds an error the setters change nothing, so a run of them can be checked
  // once at its end.
  if (status.isNotFatal()) member = value;
}

}  // namespace

tRoutingDeviceNode::tRoutingDeviceNode(tStatus2&) {}

void tRoutingDeviceNode::setGeneratorVersion(const tSSVersion& version, tStatus2& status) {
  keep(description_.generatorVersion, version, status);
}

void tRoutingDeviceNode::setTopographyClassName(const char* name, tStatus2& status) {
  // The pointer is stored, not the text, so the name must live as long as the description is used.
  keep(description_.topographyClassName, name, status);
}

void tRoutingDeviceNode::setDIMDevice(iDevice* device, tStatus2& status) { keep(description_.device, device, status); }

void tRoutingDeviceNode::setVerticesCount(u32 count, tStatus2& status) {
  keep(description_.verticesCount, count, status);
}

void tRoutingDeviceNode::setTerminalSetsMask(u32 mask, tStatus2& status) {
  keep(description_.terminalSetsMask, mask, status);
}

void tRoutingDeviceNode::addRoutable2(u32 index, iRoutableResource* routable,
                                      const tComponentConfigurationNode* components, u32 count, u32 word, u32 lastWord,
                                      tStatus2& status) {
  // Routables must come in order and without gaps: after 0 and 1 only index 2 is accepted, and
  // only if the array has room for it.
  if (index != routableCount_ || index >= routables_.size()) hosted::report(status, kBadSelector);
  if (components == nullptr) hosted::report(status, kBadPointer);
  if (status.isNotFatal()) routables_[routableCount_++] = {routable, {components, count}, word, lastWord};
}

void tPoolOfRoutingPools::addDevice(const nQelLisk100::tGUID& device, tRoutingDeviceNode* node, tStatus2& status) {
  if (status.isFatal()) return;
  // Asked before the insertion, so a refusal leaves the map unchanged.
  if (!hosted::mayAllocate(hosted::kAllocatorBlock)) {
    hosted::report(status, kMemoryFull);
    return;
  }
  const std::scoped_lock lock(mutex);
  // emplace does not replace an entry, so a second node for the same device is refused and the
  // first stays registered.
  if (!nodes.emplace(device.getWords(), node).second) hosted::report(status, kResourceReserved);
}

tRoutingDeviceNode* tPoolOfRoutingPools::removeDevice(const nQelLisk100::tGUID& device, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const std::scoped_lock lock(mutex);
  // extract gives an empty handle for an unknown device, which tests false and leads to the
  // warning below.
  if (const auto entry = nodes.extract(device.getWords())) return entry.mapped();
  hosted::report(status, kDeviceNotRoutedWarning);
  return nullptr;
}

}  // namespace nQelWendel210

namespace hosted {

using namespace nQelWendel210;

const tRoutingDeviceNode* findRoutingNode(const nQelLisk100::tGUID& device) {
  const std::scoped_lock lock(mutex);
  const auto entry = nodes.find(device.getWords());
  return entry != nodes.end() ? entry->second : nullptr;
}

iRoutableResource* findRoutable(const nQelLisk100::tGUID& device, u32 index, tStatus2& status) {
  const tRoutingDeviceNode* node = findRoutingNode(device);
  // The order of the tests matters: the node is checked before its routables are read, and the
  // index before the element.
  if (node == nullptr || index >= node->getRoutables().size() || node->getRoutables()[index].resource == nullptr) {
    hosted::report(status, kResourceNotFound);
  }
  // The report above leaves an error in the status, so a missing node is not dereferenced here.
  return status.isFatal() ? nullptr : node->getRoutables()[index].resource;
}

}  // namespace hosted
