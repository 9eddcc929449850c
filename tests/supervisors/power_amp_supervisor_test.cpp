/*
 * Checks how code 259 of the power amplifier supervisor reports a fault, using the number of board
 * accesses to tell an answer from the latch from one that read the line.
 */
#include "supervisors/output/power_amp_supervisor.h"
#include "tests/support/bus_fixture.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

class PowerAmpSupervisor : public tSupervisorFixture {
 protected:
  PowerAmpSupervisor() {
    publish<tQuarroChannelPrimitive>("PowerAmplifierPrim", &channel, 1);
    settings.identifier = identifier("PowerAmplifierPrim", 1);
  }

  // The members are built in this order: the lock needs the rig's status, and the channel needs
  // both.
  tBusRig rig;
  tMutex outputLock{rig.status};
  tQuarroChannelPrimitive channel{1, *rig.bus->getDI(rig.status), *rig.bus->getDO(rig.status), outputLock, rig.status};
  tPowerAmpSettings settings;
};

TEST_F(PowerAmpSupervisor, AFaultThatIsLatchedIsAnsweredWithoutReadingTheLine) {
  hosted::tTask task;
  auto& supervisor = add(task, "tPowerAmpSupervisor", settings);
  ASSERT_EQ(goTo(task, kConnected).getCode(), kSuccess);
  tStatus2 status;
  channel.latchFlags(0x2, status);
  rig.board.clearRecord();

  // The inputs are read once, to latch the line afresh.
  EXPECT_EQ(control(supervisor, 259, {}, sizeof(u32)).out, packed(1u));
  EXPECT_EQ(rig.board.accesses().size(), 1U);
  // The first answer used up the latched fault, so the same code now gives 0.
  rig.board.clearRecord();
  // With nothing latched the line is read first.
  EXPECT_EQ(control(supervisor, 259, {}, sizeof(u32)).out, packed(0u));
  EXPECT_EQ(rig.board.accesses().size(), 2U);
}

}  // namespace
}  // namespace nQelVarnel100
