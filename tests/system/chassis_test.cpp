#include <list>

#include "tests/system/model_fixture.h"

// One module of each driver in one machine, each used by a thread of its own.
namespace host {
namespace {

class ThreadedChassis : public tModuleFixture {
 protected:
  static constexpr size_t kModules = 17;

  /// Runs `use` for all modules at once, and expects it to succeed for each.
  void onEveryModule(const std::function<void(tPluggedModule&, tStatus2&)>& use) {
    std::list<hosted::tThread> threads;
    for (tPluggedModule& module : modules) {
      threads.emplace_back([&] {
        tStatus2 status;
        use(module, status);
        EXPECT_EQ(describe(status), "0") << module.caps.modelName;
      });
    }
  }

  void plugIn(bool simulated) {
    for (const tDeviceCaps* caps : families()) modules.emplace_back(*caps, simulated).board.setRecording(false);
    ASSERT_EQ(modules.size(), kModules);
  }

  static void bringUp(tPluggedModule& module, tStatus2& status) {
    module.attach(status);
    module.open(status);
    module.selfTest(status);
  }

  void runAllAtOnce() {
    onEveryModule(bringUp);
    const size_t published = hosted::publishedResourceCount();
    onEveryModule([](tPluggedModule& module, tStatus2& status) {
      for (int round = 0; round < 3; ++round) runTasks(module, status);
    });
    EXPECT_EQ(hosted::publishedResourceCount(), published);
    EXPECT_EQ(hosted::heldReservationCount(), 0u);
    onEveryModule([](tPluggedModule& module, tStatus2& status) {
      module.close(status);
      module.deleteDriver();
    });
  }

  ~ThreadedChassis() override { EXPECT_EQ(hosted::publishedResourceCount(), 0u); }

  std::list<tPluggedModule> modules;
};

TEST_F(ThreadedChassis, AllModulesAreOpenAtOnceAndDeliverTheirOwnSamples) {
  plugIn(false);
  runAllAtOnce();
}

// Without the model's lock around every register access, less is ordered by accident.
TEST_F(ThreadedChassis, SoAreSimulatedOnes) {
  plugIn(true);
  runAllAtOnce();
}

TEST_F(ThreadedChassis, ModulesComeAndGoWhileOthersRunTasks) {
  plugIn(false);
  onEveryModule([](tPluggedModule& module, tStatus2& status) {
    for (int round = 0; round < 2; ++round) {
      bringUp(module, status);
      runTasks(module, status);
      module.close(status);
    }
    module.deleteDriver();
  });
}

}  // namespace
}  // namespace host
