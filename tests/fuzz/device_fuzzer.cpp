// Opens a device of any model, builds one of its valid tasks, and takes the input as a script of hostile steps: edits
// of the settings, control codes to the supervisors and the driver, state changes, transfers, a second task. Then the
// task is run once more and the module unloaded. Nothing may crash, hang, break a kernel rule or be left behind.
// FUZZ_TRACE=1 prints the steps of an input.

#include <algorithm>

#include "bus/server/protocol.h"
#include "drivers/base/control_codes.h"
#include "entry/exports.h"
#include "frame/caps/caps_list.h"
#include "model/accessories/port.h"
#include "model/modules/teds/teds_engine.h"
#include "platform/hosted/hrt/service_path.h"
#include "platform/hosted/kernel/clock.h"
#include "platform/hosted/kernel/heap.h"
#include "platform/hosted/resources/global_pool.h"
#include "tests/fuzz/device/hostile_task.h"
#include "tests/fuzz/device/settings_edits.h"
#include "tests/fuzz/require.h"

namespace fuzz {
namespace {

using namespace host;
using namespace nDriverControl;
using enum hosted::tTaskState;

// These keep an input quick.
constexpr size_t kMostSteps = 400;
constexpr u64 kMostHardwareEvents = 1000;  // in a step
constexpr size_t kLargestBlock = 256 * 1024;

constexpr u32 kDriverCodes = 96;
/// They destroy what tasks hold, so the framework ends the device's tasks first.
constexpr u32 kCodesThatEndTasks[] = {kSoftReset, kClose, kResetWithReboot, kWithdrawAccessory};

/// The freshly loaded module, so that an input does the same whatever ran before it.
struct tLoad {
  tLoad() {
    hosted::reset();
    require(DllInitialize(hosted::servicePath()) == kNtSuccess, "the module loads");
  }
  ~tLoad() {
    require(hosted::publishedResourceCount() == 0, "nothing stays published");
    DllUnload();
    for (const std::string& resource : hosted::liveResources()) trace("left: " + resource);
    require(hosted::liveResourceCount() == 0, "nothing leaks");
  }
};

void plugAccessory(tPluggedModule& module) {
  auto* const port = module.board.find<model::tAccessoryPort>();
  if (port == nullptr) return;
  if (familyNameOf(module.caps) == "Morvik") {
    port->plug<model::tMorvikAccessory>();
  } else {
    port->plug<model::tHemlaAccessory>();
  }
}

/// With an accessory it also has a TEDS sensor on its first channel.
void open(tPluggedModule& module, bool withAccessory) {
  module.board.setRecording(false);
  if (withAccessory) {
    plugAccessory(module);
    if (auto* engine = module.board.find<model::tOlderTEDSEngine>()) engine->plug(0, 128);
    if (auto* engine = module.board.find<model::tResamplingTEDSEngine>()) engine->plug(0, 32);
  }
  tStatus2 status;
  module.attach(status);
  module.open(status);
  require(status.isNotFatal(), "the device opens");
  if (withAccessory) module.control(kPublishAccessory, status);
}

const std::vector<tRequests>& validTasksOf(const tDeviceCaps& caps) {
  static std::map<const tDeviceCaps*, std::vector<tRequests>> known;
  if (!known.contains(&caps)) {
    const tLoad load;
    tPluggedModule module(caps);
    open(module, true);
    known[&caps] = recordValidTasks(module);
  }
  return known[&caps];
}

class tScript {
 public:
  tScript(const tDeviceCaps& caps, tChoices& choices)
      : choices_(choices), validTasks_(validTasksOf(caps)), setup_(choices.byte()), module_(caps, setup_ >= 240) {
    trace(std::string(caps.modelName) + (module_.simulated ? ", simulated" : ""));
    open(module_, setup_ % 2 != 0);
    hosted::limitBlockSize(kLargestBlock);
  }

  void run() {
    task();
    for (size_t count = 0; count < kMostSteps && !choices_.isSpent(); ++count) step();
    finishTask();
    endTasks();
    // A load failure withdraws the pools from under the tasks; what they held then goes with the close.
    tStatus2 failure;
    module_.control(kGetLoadFailure, failure);
    require(failure.getCode() != kSuccess || hosted::heldReservationCount() == 0, "nothing stays reserved");
    tStatus2 status;
    if (setup_ % 4 < 2) module_.close(status);
  }

 private:
  void step() {
    module_.board.schedule().dieAfter(kMostHardwareEvents);
    switch (choices_.below(24)) {
      case 0:
        return task().goTo(kStarted);
      case 1:
        return task().goTo(kConnected);
      case 2:
        return task().goTo(hosted::tTaskState{static_cast<int>(choices_.below(7))});
      case 3:
        return task().configure(resizeSequence, choices_);
      case 4:
        return task().configure(overwriteBytes, choices_);
      case 5:
      case 6:
      case 7:
      case 8:
        return task().control(choices_);
      case 9:
      case 10:
        return controlDriver();
      case 11:
        return transfer();
      case 12:
        return std::swap(task_, otherTask_);
      case 13:
        return disturb();
      case 14:
      case 15:
      case 16:
        return finishTask();
      default:
        return task().configure(changeField, choices_);
    }
  }

  /// Now and then one supervisor is of another class that takes the same settings.
  tHostileTask& task() {
    if (task_) return *task_;
    tRequests requests = choices_.among(validTasks_);
    if (choices_.byte() >= 224) {
      tSupervisorRequest& request = choices_.among(requests);
      const std::vector<std::string> classes = supervisorsFor(request);
      request.supervisorClass = choices_.among(classes);
    }
    task_ = std::make_unique<tHostileTask>(requests);
    constexpr hosted::tTaskState kFirstStates[] = {kInitialized, kConnected, kCommitted, kStarted};
    task_->goTo(choices_.among(kFirstStates));
    return *task_;
  }

  /// Runs it with the settings that it has come to, and makes room for a valid one.
  void finishTask() {
    module_.board.schedule().dieAfter(kMostHardwareEvents);
    if (task_) task_->goTo(kStarted);
    if (task_) task_->transfer(2, 10, 1024);
    task_.reset();
  }

  void endTasks() {
    task_.reset();
    otherTask_.reset();
  }

  void controlDriver() {
    u32 code = choices_.byte();
    if (code == 255) {
      code = choices_.integer(sizeof code);
    } else {
      code = code < 2 * kDriverCodes ? code % kDriverCodes : nRegisterAccess::kGetProtocolVersion + code % 32;
    }
    const tBlocks blocks(choices_);
    if (std::ranges::count(kCodesThatEndTasks, code) != 0) endTasks();
    tStatus2 status;
    trace("code " + std::to_string(code) + " to the driver" + blocks.describe());
    module_.control(code, status, blocks.in, blocks.out);
    trace("answered", status);
    if (choices_.byte() < 224) revive();
  }

  /// So that the rest of the script does not run into a closed or failed device.
  void revive() {
    tStatus2 status;
    module_.open(status);
    if (status.getCode() == kSuccess) return;
    endTasks();
    module_.deleteDriver();
    releaseStatus2(status);
    module_.attach(status);
    module_.open(status);
    trace("a new driver", status);
  }

  void transfer() {
    const u32 count = choices_.number();
    const u32 timeoutMs = choices_.below(32);
    const u32 bufferSize = choices_.byte() < 128 ? 4096 : choices_.number() % 4096;
    task().transfer(count, timeoutMs, bufferSize);
  }

  void disturb() {
    auto* const port = module_.board.find<model::tAccessoryPort>();
    const size_t kind = choices_.below(8);
    trace("disturbance " + std::to_string(kind));
    if (kind == 0) task_.reset();
    if (kind == 1) task().interrupt();
    if (kind == 2) plugAccessory(module_);
    if (kind == 3 && port != nullptr) port->pull();
    if (kind == 4 && port != nullptr) port->setPowerGood(choices_.byte() % 2 != 0);
    hosted::advance(std::chrono::milliseconds(kind));
  }

  tChoices& choices_;
  const std::vector<tRequests>& validTasks_;
  const u8 setup_;
  const tLoad load_;
  tPluggedModule module_;
  std::unique_ptr<tHostileTask> task_;
  std::unique_ptr<tHostileTask> otherTask_;
};

}  // namespace
}  // namespace fuzz

// With the default of 256 MB, most of the time goes into page faults.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  fuzz::tChoices choices({data, size});
  const auto models = host::tCapsList::all();
  const host::tDeviceCaps& caps = choices.among(models);
  if (host::findFamily(caps) != nullptr) fuzz::tScript(caps, choices).run();
  return 0;
}
