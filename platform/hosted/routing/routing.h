#pragma once

#include <qel/routing/decompressor.h>

#include <vector>

namespace hosted {

/// The arguments of one decompression. Nothing is inflated: a component table is blank records.
struct tDecompression {
  tSSVersion generatorVersion;
  u32 inflatedLength;
  std::span<const u8> stream;
  std::span<const u32> dictionary;
  std::span<const char* const> terminalSetNames;  // empty for a component table
};

/// Those that have not been cleaned up, oldest first.
std::vector<tDecompression> liveDecompressions();

/// Null when the device has no node.
const nQelWendel210::tRoutingDeviceNode* findRoutingNode(const nQelLisk100::tGUID& device);

/// In place of routing by terminal name: a device's routable by its routing index, or null and kResourceNotFound.
nQelWendel210::iRoutableResource* findRoutable(const nQelLisk100::tGUID& device, u32 index, tStatus2& status);

}  // namespace hosted
