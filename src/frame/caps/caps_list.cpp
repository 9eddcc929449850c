/*
 * Finds a model's constant record, by its full device identifier or by first asking the device
 * tree for that identifier, and finds an input range in a front end's list. The searches are
 * linear and the first match wins. Records point into the table behind all(), so no caller frees
 * them.
 */
#include "frame/caps/caps_list.h"

#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tCapsList";

}  // namespace

const tDeviceCaps* tCapsList::findCaps(u32 deviceID, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  for (const tDeviceCaps& caps : all()) {
    if (caps.deviceID == deviceID) return &caps;
  }
  setTStatus2(status, kUnknownProduct, {kSource, 63});
  return nullptr;
}

const tDeviceCaps* tCapsList::getCapsForDevice(tDeviceHandle device, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  iDeviceTree* tree = iDeviceTree::getDeviceTree();
  iDevice* node = tree != nullptr ? tree->getDevice(device, nullptr) : nullptr;
  if (node == nullptr) return nullptr;

  // On the bus every module is just its bridge chip; the subsystem identifier tells them apart.
  i32 word = status.getCode();
  u32 deviceID = node->getProperty(kDeviceIdentifierProperty, &word);
  // The subsystem identifier fills the high half: 0x3A11 becomes 0x3A119E5B, the form that the
  // table is keyed by. Any other identifier is looked up as it was read.
  if (deviceID == kBridgeDeviceID) deviceID = deviceIDOf(node->getProperty(kSubsystemIdentifierProperty, &word));
  setTStatus2(status, word, {"", 0, ""});
  return findCaps(deviceID, status);
}

const tRangeCaps* tCapsList::findRange(std::span<const tRangeCaps> list, const tPhysicalRange& range,
                                       tStatus2& status) {
  for (const tRangeCaps& entry : list) {
    if (rangesEqual(entry.range, range, status)) return &entry;
  }
  return nullptr;
}

}  // namespace nQelPellam100
