#pragma once

#include <string>
#include <vector>

#include "frame/caps/device_caps.h"
#include "frame/status.h"
#include "model/core/board.h"

namespace host {

using namespace nQelVarnel100;

class tPluggedModule;

/// What a task has read or written: a row for each point, with a value for each channel.
struct tSamples {
  std::vector<u32> channels;
  std::vector<std::vector<u32>> points;
};

/// A small task, from its creation to its end. It checks its samples against the model, and moves none on a simulated
/// device. It is also run with allocations failing, so it must report every failure and survive it.
struct tTaskKind {
  const char* name;
  tSamples (*run)(tPluggedModule& module, tStatus2& status);
};

/// All that the host and the system tests know of one driver.
struct tFamily {
  /// Without its namespace.
  std::string driverClass;
  u32 barSize = 0x40000;
  void (*buildBoard)(model::tBoard& board, const tDeviceCaps& caps);
  std::vector<tTaskKind> tasks;
  /// The products whose driver refuses a self-test, with kBadState.
  std::vector<u16> withoutSelfTest = {};
  /// Although the module has an FPGA.
  bool refusesReboot = false;
};

/// Each file of host/families/ has one of these for each of its drivers.
struct tFamilyRegistration {
  explicit tFamilyRegistration(tFamily family);
};

/// Null while the model has no driver.
const tFamily* findFamily(const tDeviceCaps& caps);
/// "Brisa" for a model that tBrisaDriver serves.
std::string familyNameOf(const tDeviceCaps& caps);

/// By model number ("8562"), model name or product identifier ("0x3A47"); the first that fits, or null.
const tDeviceCaps* findModel(std::string_view text);
/// Those that have a family, in the order of the capability table.
std::vector<const tDeviceCaps*> supportedModels();

}  // namespace host
