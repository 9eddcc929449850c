#pragma once

#include <qel/broker/guid.h>
#include <qel/hrt/device.h>
#include <qel/hrt/version.h>
#include <qel/routing/routable_resource.h>

#include <array>
#include <span>

namespace nQelWendel210 {

/// One record of a family's component table.
struct tComponentConfigurationNode {
  std::array<u32, 4> words;
};

/// What the router knows of one device. It owns nothing of what it is given.
class tRoutingDeviceNode {
 public:
  struct tRoutable {
    iRoutableResource* resource = nullptr;
    std::span<const tComponentConfigurationNode> components;
    u32 word = 0;
    u32 lastWord = 0;
  };

  struct tDescription {
    tSSVersion generatorVersion;
    const char* topographyClassName = nullptr;
    iDevice* device = nullptr;
    u32 verticesCount = 0;
    u32 terminalSetsMask = 0;
  };

  explicit tRoutingDeviceNode(tStatus2& status);

  void setGeneratorVersion(const tSSVersion& version, tStatus2& status);
  /// The name must outlive the node.
  void setTopographyClassName(const char* name, tStatus2& status);
  void setDIMDevice(iDevice* device, tStatus2& status);
  void setVerticesCount(u32 count, tStatus2& status);
  void setTerminalSetsMask(u32 mask, tStatus2& status);
  /// Indices come in order, from 0. The routable may be null; the records must outlive the node.
  void addRoutable2(u32 index, iRoutableResource* routable, const tComponentConfigurationNode* components, u32 count,
                    u32 word, u32 lastWord, tStatus2& status);

  const tDescription& getDescription() const { return description_; }
  /// By routing index.
  std::span<const tRoutable> getRoutables() const { return {routables_.data(), routableCount_}; }

 private:
  tDescription description_;
  std::array<tRoutable, 16> routables_;
  u32 routableCount_ = 0;
};

/// The nodes of all devices. A node that was added belongs to the pool until it is removed.
class tPoolOfRoutingPools {
 public:
  /// kResourceReserved when the device has a node already.
  static void addDevice(const nQelLisk100::tGUID& device, tRoutingDeviceNode* node, tStatus2& status);
  /// Hands the node back; null and kDeviceNotRoutedWarning when there is none.
  static tRoutingDeviceNode* removeDevice(const nQelLisk100::tGUID& device, tStatus2& status);
};

}  // namespace nQelWendel210
