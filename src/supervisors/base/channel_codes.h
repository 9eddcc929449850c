#pragma once

#include "supervisors/base/control_request.h"

// The control codes that the channel supervisors of the scanning modules share. A handler answers whether it took
// the code; one that refuses a block answers false and leaves its error.
namespace nQelVarnel100 {

inline constexpr u32 kControlReadCalibrationGroups01 = 800;
inline constexpr u32 kControlReadCalibrationGroups23 = 801;
inline constexpr u32 kControlSetFrontEnd = 803;
inline constexpr u32 kControlResetChannelInterface = 804;

template <class tPrimitive>
bool handleCalibrationReadCodes(const tControlRequest& request, tPrimitive& primitive, tStatus2& status) {
  const bool first = request.code == kControlReadCalibrationGroups01;
  if (!first && request.code != kControlReadCalibrationGroups23) return false;
  if (!request.needsOut(status)) return false;
  const u32 value = first ? primitive.readCalibrationGroups01(status) : primitive.readCalibrationGroups23(status);
  request.write(status, value);
  return true;
}

template <class tPrimitive>
bool handleFrontEndCodes(const tControlRequest& request, tPrimitive& primitive, tStatus2& status) {
  if (status.isFatal()) return false;
  if (request.code == kControlResetChannelInterface) {
    primitive.issueCommandEight(status);
    return true;
  }
  u32 channel = 0;
  u8 first = 0;
  u8 second = 0;
  if (request.code != kControlSetFrontEnd || !request.read(status, channel, first, second)) return false;
  primitive.setFrontEnd(channel, first, second, status);
  return true;
}

}  // namespace nQelVarnel100
