/*
 * Prepares a device and the settings of its channels, transfer and timing, then drives a task made
 * from them. The constructor only fills in settings; the first `goTo` builds the task and leaves
 * its two engine supervisors in members. `send` passes a control code straight to one of those
 * supervisors, so it needs a `goTo` before it.
 */
#pragma once

#include "frame/device_codes.h"
#include "host/controller_input.h"
#include "host/engine_input.h"
#include "model/core/sample.h"
#include "model/modules/scanning/channel_interface.h"
#include "model/modules/scanning/gorsk_timing_engine.h"
#include "model/recipes/scanning_module.h"
#include "platform/hosted/kernel/clock.h"
#include "settings/channel_settings.h"
#include "settings/input_transfer_settings.h"
#include "settings/timing_settings.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace host {

/// An open Gorsk, and the settings of a task that reads two channels once a millisecond. A test changes the settings
/// and then calls `goTo`, which first puts the task together.
class tGorskFixture : public tDeviceFixture {
 protected:
  using enum hosted::tTaskState;

  // Both supervisor class names in `goTo` are derived from this one name.
  static constexpr char kEngineClass[] = "tPXIe_VX_VibrexTimingEnginePrimitive";
  static constexpr u32 kModule = model::kScanningModuleBase;
  static constexpr u32 kEngine = kModule + 0x100;
  static constexpr model::tTime kPeriod = std::chrono::milliseconds(1);

  struct tReply {
    tStatus2 status;
    tBytes out;
  };

  tGorskFixture() : tDeviceFixture("8546") {
    EXPECT_EQ(open(), kSuccess);
    transfer.data = {.waitMode = 2, .channelCount = 2, .sampleStride = sizeof(u32), .hardwareTimed = 1};
    // The same ID is given to the timing settings below; this is how the transfer names the timing
    // supervisor it is linked to.
    transfer.link.linkedSupervisorID = kTimingID;
    timing.data.softwareTimed = 0;
    // The period as a number of timer ticks.
    timing.data.wordBlock.blockWord0 = kPeriod / model::tInputTimer::kTick;
    timing.parameters.identifier = module.identifier("AITimingController");
    tStatus2 status;
    timing.setRuntimePrimitiveID(kTimingID, status);
    // Drops the accesses made while opening, so that a test sees only its own.
    board.clearRecord();
  }

  tStatus2 goTo(hosted::tTaskState state) {
    tStatus2 status;
    // Only the first call hands the settings over; later calls just change the state of the same
    // task.
    if (!task) {
      task.emplace();
      addScanChannels(module, *task, "Gorsk", channels, {3, 6}, status);
      channels.data.entries.clear();
      transferSupervisor = task->add("nQelVarnel100::" + engineTransferSupervisorClass(kEngineClass), transfer, status);
      timingSupervisor = task->add("nQelVarnel100::" + engineSupervisorClass(kEngineClass), timing, status);
    }
    if (status.isNotFatal()) task->goTo(state, status);
    return status;
  }

  /// A block of no bytes is left out.
  static tReply send(iPrimitiveSupervisor* supervisor, u32 code, tBytes in = {}, u32 outSize = 0) {
    // The reply's buffer gets its full size before `outBlock` points into it, so output lands
    // directly in `out`. Bytes that the supervisor leaves alone stay 0.
    tReply answer{{}, tBytes(outSize)};
    tDelegatingControlParameterBlock inBlock(in.data(), static_cast<u32>(in.size()));
    tDelegatingControlParameterBlock outBlock(answer.out.data(), outSize);
    supervisor->control(code, in.empty() ? nullptr : &inBlock, outSize == 0 ? nullptr : &outBlock, answer.status);
    return answer;
  }

  // The base class has attached the module by the time these references are bound.
  model::tGorskTimingEngine& engine = board.get<model::tGorskTimingEngine>();
  model::tScanFifo& fifo = board.get<model::tScanFifo>();

  tGorskChannelInterfaceSettings channels;
  tInputImmediateTransferSettings transfer;
  tVibrexTimingEngineSettings timing;
  iPrimitiveSupervisor* transferSupervisor = nullptr;
  iPrimitiveSupervisor* timingSupervisor = nullptr;
  // Declared last and so destroyed first, while the settings above and the attached driver still
  // exist.
  std::optional<tTask> task;
};

}  // namespace host
