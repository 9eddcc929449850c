#pragma once

#include <qel/acquisition/scheduler_action.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace hosted {

/// Keeps its calls in order, as "start", "notify 3" and "stop".
class tRecordingSchedulerAction final : public nQelGastor100::iSchedulerAction {
 public:
  void notify(const u64* count, u32 parameter) override {
    record("notify " + std::to_string(*count));
    const std::scoped_lock lock(mutex_);
    parameters_.push_back(parameter);
  }
  void stop() override { record("stop"); }
  void start() override {
    record("start");
    if (whenStarted_) whenStarted_();
  }

  /// Runs at each start, on the caller's thread, so that a test can see what has happened before it.
  void whenStarted(std::function<void()> witness) { whenStarted_ = std::move(witness); }

  std::vector<std::string> calls() const {
    const std::scoped_lock lock(mutex_);
    return calls_;
  }
  /// The parameter of each notify, in order.
  std::vector<u32> parameters() const {
    const std::scoped_lock lock(mutex_);
    return parameters_;
  }

 private:
  void record(std::string call) {
    const std::scoped_lock lock(mutex_);
    calls_.push_back(std::move(call));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<u32> parameters_;
  std::function<void()> whenStarted_;
};

/// The peer that other supervisors link to for that action. It holds no resource, so no task state concerns it.
class tRecordingSchedulerActionSupervisor final : public nQelGastor100::iSchedulerActionSupervisor {
 public:
  tRecordingSchedulerAction& action() { return action_; }

  nQelGastor100::iSchedulerAction* getSchedulerAction(tStatus2& status) override {
    return status.isFatal() ? nullptr : &action_;
  }

  void initialize(const nQelRokkel100::iPrimitiveSettings&, nQelRokkel100::iRuntimeFacade*, tStatus2&) override {}
  void configure(const nQelRokkel100::iPrimitiveSettings&, tStatus2&) override {}
  void link(nQelRokkel100::iSupervisorLookup&, tStatus2&) override {}
  void reserve(tStatus2&) override {}
  void connect(tStatus2&) override {}
  void disconnect(tStatus2&) override {}
  void unreserve(tStatus2&) override {}
  void unlink(tStatus2&) override {}
  void control(u32, nQelRokkel100::iControlParameterBlock*, nQelRokkel100::iControlParameterBlock*,
               tStatus2&) override {}
  void interrupt(tStatus2&) override {}
  void unwind(tStatus2&) override {}

 private:
  tRecordingSchedulerAction action_;
};

}  // namespace hosted
