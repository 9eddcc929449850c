#pragma once

#include "frame/device_codes.h"
#include "host/dynamic_signal_task.h"
#include "model/modules/resampling/shared_blocks.h"
#include "model/modules/resampling/task_manager.h"
#include "platform/hosted/krx9/recorders.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace host {

/// Falun, or a module with the 8676's FPGA. Offsets count from the start of the FPGA.
class tDynamicSignalFixture : public tDeviceFixture {
 protected:
  using enum hosted::tTaskState;
  using tDeviceFixture::tDeviceFixture;

  static constexpr u32 kModule = 0x20000;

  static tStatus2 goTo(tTask& task, hosted::tTaskState state) {
    tStatus2 own;
    task.goTo(state, own);
    return own;
  }

  /// Sends a code to a supervisor. The output block is left in `reply`.
  i32 ask(iPrimitiveSupervisor* supervisor, u32 code, tBytes in = {}, u32 outSize = 0) {
    reply.assign(outSize, 0xEE);
    tDelegatingControlParameterBlock inBlock(in.data(), static_cast<u32>(in.size()));
    tDelegatingControlParameterBlock outBlock(reply.data(), outSize);
    tStatus2 own;
    supervisor->control(code, in.empty() ? nullptr : &inBlock, outSize == 0 ? nullptr : &outBlock, own);
    return own.getCode();
  }

  /// Commits a task of this one supervisor, from a cleared record, and leaves the record as it was then.
  tStatus2 commitAlone(const auto& settings) {
    tTask task;
    tStatus2 own;
    addSupervisor(task, settings, own);
    board.setRecording(true);
    board.clearRecord();
    task.goTo(hosted::tTaskState::kCommitted, own);
    board.setRecording(false);
    return own;
  }

  /// With offsets from the start of the block.
  model::tAccesses writes(u32 block, u32 size) const { return board.writes({kModule + block, size}); }
  auto writesTo(u32 offset) const { return board.writesTo(kModule + offset); }

  tStatus2 status;
};

}  // namespace host
