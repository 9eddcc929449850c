#include <qel/krx9/resource_names.h>

#include "platform/hosted/krx9/recorders.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

using namespace nQelKRX9R100::nResourceNames;

class DriverBaseBringUp : public tDeviceFixture {
 protected:
  DriverBaseBringUp() : tDeviceFixture("8562") {}
};

// The counters' transfers are as long as bits 12 to 15 of bridge register 0x00C say, as a power of two.
TEST_F(DriverBaseBringUp, TheTransferSizeComesFromTheBridge) {
  for (const u32 power : {0u, 9u, 12u, 15u}) {
    board.stick(0x00C, 0xF000, power << 12);
    ASSERT_EQ(open(), kSuccess) << power;
    for (i32 counter = 0; counter < 4; ++counter) {
      EXPECT_EQ(hosted::recordOf(get<iCounterResource>(kCounterResource, counter)).transferSize, 1u << power)
          << power << ", counter " << counter;
    }
    ASSERT_EQ(close(), kSuccess);
    board.unstick(0x00C);
  }
}

}  // namespace
}  // namespace nQelVarnel100
