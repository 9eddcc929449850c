/*
 * Lets four threads read different registers of one simulated device through a single shared
 * access object, and counts the answers that belong to another register. Choosing a register and
 * reading it back are two steps on the same port, so a mix-up between threads shows as a wrong
 * relay code.
 */
#include "primitives/output/config_port_register.h"

#include "bus/ports/config_port_helper.h"
#include "model/bridge/i2c_engine.h"
#include "model/modules/ilvar/cpld.h"
#include "platform/hosted/kernel/clock.h"
#include "tests/bus/bridge_fixture.h"

namespace nQelPellam100 {
namespace {

class ConfigPortRegisterThreaded : public tBridgeFixture {
 protected:
  static constexpr int kReaders = 4;
  static constexpr int kReads = 200;

  ConfigPortRegisterThreaded() {
    // The codes all differ, so an answer meant for another reader cannot pass as the right one.
    cpld.relayCodes = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    EXPECT_NE(ports.openI2CPort(kIlvarCpldAddress.port, status), nullptr);
  }

  model::tIlvarCpld& cpld = board.add<model::tIlvarCpld>();
  tConfigPortHelper ports{bridge, 0x20000, status};
};

// The read-back register serves every reader: each holds it from the write that chooses a register to the read.
TEST_F(ConfigPortRegisterThreaded, ReadersAtOnceEachGetTheRegisterThatTheyChose) {
  tConfigPortRegister access(&ports, kIlvarCpldAddress, false, status);
  const auto readOften = [&](u8 address) {
    tStatus2 own;
    int wrong = 0;
    for (int i = 0; i < kReads; ++i) wrong += access.writeAndReadBack(address, own) != cpld.relayCodes[address - 0x12];
    EXPECT_EQ(wrong, 0) << int{address};
    EXPECT_EQ(own.getCode(), kSuccess);
  };
  {
    std::vector<hosted::tThread> others;
    // Starts three threads, for 0x13 to 0x15, while this thread reads 0x12. The address must be
    // captured by value because the loop goes on changing it.
    for (u8 address = 0x13; address < 0x12 + kReaders; ++address) others.emplace_back([=] { readOften(address); });
    readOften(0x12);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
