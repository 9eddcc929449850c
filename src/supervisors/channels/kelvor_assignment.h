#pragma once

#include <optional>
#include <span>

#include "settings/records/kelvor_channel_data.h"

// How a Kelvor task's channels come to lie on the lanes of the DSP synchronizers.
namespace nQelVarnel100 {

inline constexpr char kKelvorChannelSupervisorSource[] = "tKelvorChannelInterfaceSupervisor";

/// What a task's settings ask to be reserved. It cannot change while they are.
struct tKelvorDemand {
  /// Nothing when the assignment word names synchronizers of both halves or of neither.
  static std::optional<tKelvorDemand> of(const tChannelHead& head);

  /// One for every eight channels.
  u32 dspCount() const;
  /// Those in which the task has a channel.
  u32 bankCount() const;

  bool operator==(const tKelvorDemand&) const = default;

  u32 channels = 0;
  /// As the settings have it.
  u32 assignmentWord = 0;
  /// 0 or 1. Tasks can share an ADC bank only within a half.
  u32 half = 0;
  /// The settings name the synchronizers; otherwise the pool chooses them.
  bool isExplicit = false;
};

/// kBadState unless the three lists that `assignDspSynchronizers` rewrites have that many records.
void checkAssignable(const tKelvorChannelConfigData& data, u32 dspCount, tStatus2& status);

/// Rewrites the settings for the synchronizers that the pool has chosen: their numbers, each channel's position, and
/// the head, whose channel mask becomes one of lanes.
void assignDspSynchronizers(tKelvorChannelConfigData& data, std::span<const u32> granted, u32 half, tStatus2& status);

/// The lane of a channel; kBadState when no synchronizer has it.
u32 positionOfChannel(const tKelvorChannelConfigData& data, u32 channel, tStatus2& status);

}  // namespace nQelVarnel100
