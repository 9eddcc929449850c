#include "model/modules/common_block.h"
#include "model/serial/spi_flash.h"
#include "model/serial/store_image.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// What the Eskarel, Falun and Jastro drivers write at open on their own, and Falun's calibration load.
namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class tOpenedModule : public tDeviceFixture {
 public:
  explicit tOpenedModule(const char* model) : tDeviceFixture(model) {}
  void TestBody() override {}

  using tDeviceFixture::board;
  using tDeviceFixture::control;
  using tDeviceFixture::open;
};

// Eskarel's endpoint lies in its module window at 0x38000, Falun's and Jastro's at 0x20000. Eskarel keeps two of the
// interrupt enables of register 0x2208 on; the others clear them all. Then the command bit of 0x2204, and a read of
// the status register.
TEST(FamilyOpen, PreparesTheModulesEndpoint) {
  struct tRow {
    const char* model;
    u32 endpoint;
    u32 enables;
  };
  for (const tRow& row : {tRow{"8529", 0x38000, 0x18}, tRow{"8671", 0x20000, 0}, tRow{"8673", 0x20000, 0}}) {
    SCOPED_TRACE(row.model);
    tOpenedModule device(row.model);
    ASSERT_EQ(device.open(), kSuccess);
    const model::tAccesses accesses = device.board.accesses({row.endpoint + 0x2200, 0x10});
    ASSERT_FALSE(accesses.empty());
    const model::tAccesses commandAndStatus(accesses.end() - 2, accesses.end());
    EXPECT_THAT(commandAndStatus, ElementsAre(W32(0x04, 1), R32(0x00)));
    for (const u64 enables : device.board.writesTo(row.endpoint + 0x2208)) EXPECT_EQ(enables & 0xFF, row.enables);
    if (row.enables != 0) {
      EXPECT_THAT(device.board.writesTo(row.endpoint + 0x2208), ElementsAre(row.enables));
    }
  }
}

// On the timing controller: lines 39 and 40 for the module's clock, then the analog input's bit 11, each followed by a
// read of its block's status register. Nothing else reaches the trigger block in between.
TEST(FamilyOpen, EskarelConnectsTheControllerToTheModule) {
  tOpenedModule eskarel("8529");
  ASSERT_EQ(eskarel.open(), kSuccess);
  EXPECT_THAT(eskarel.board.accesses({0x200CE, 0x0F}),
              ElementsAre(W8(0x01, 39), W8(0x00, 1), W8(0x02, 40), W8(0x00, 3), R32(0x0E)));
  const model::tAccesses triggers = eskarel.board.accesses({0x20000, 0x107});
  const auto first =
      std::ranges::find_if(triggers, [](const model::tAccess& access) { return testing::Value(access, W8(0xCF, 39)); });
  ASSERT_GE(triggers.end() - first, 5);
  EXPECT_THAT(model::tAccesses(first, first + 5),
              ElementsAre(W8(0xCF, 39), W8(0xCE, 1), W8(0xD0, 40), W8(0xCE, 3), R32(0xDC)));
  const model::tAccesses analogInput = eskarel.board.accesses({0x20270, 0x90});
  ASSERT_GE(analogInput.size(), 2u);
  EXPECT_THAT(analogInput[0], W16(0x1A));
  EXPECT_NE(analogInput[0].value & 0x800, 0u);
  EXPECT_THAT(analogInput[1], R32(0x04));
}

// The accessory's control line is bit 30 of register 4 of the digital-output block at 0x38C50: low, high, low.
TEST(FamilyOpen, EskarelPulsesTheAccessoryControlLine) {
  tOpenedModule eskarel("8529");
  ASSERT_EQ(eskarel.open(), kSuccess);
  const std::vector<u64> line = eskarel.board.writesTo(0x38C54);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0] & 1u << 30, 0u);
  EXPECT_EQ(line[1], line[0] | 1u << 30);
  EXPECT_EQ(line[2], line[0]);
}

// The section holds a record of 48 bytes for each output from byte 134 on, of which the first eight are used.
TEST(FalunCalibration, IsLoadedOnlyFromASectionThatHoldsBothRecords) {
  struct tRow {
    const char* what;
    u32 size;
    i32 code;
  };
  const tRow rows[] = {{"one byte short", 189, -50152}, {"just enough", 190, 0}};
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.what);
    tOpenedModule falun("8671");
    model::tStoreContents contents(model::tStoreFamily::kResampling);
    contents.data[model::kSecondCalibrationKey] = model::tImage(row.size);
    falun.board.get<model::tSPIFlash>().replaceContents(contents.build());
    falun.board.clearRecord();
    const tStatus2 status = falun.control(8, packed(u32{1}));
    if (row.code != 0) {
      EXPECT_THAT(status, FailsAt(row.code, "tEEPROM", 120));
      EXPECT_EQ(hosted::publishedResourceCount(), 0u);
      EXPECT_THAT(falun.board.writesTo(0x20070), IsEmpty());
    } else {
      EXPECT_EQ(status.getCode(), 0);
      EXPECT_THAT(falun.board.writesTo(0x20070), ElementsAre(3));
    }
  }
}

// Falun has an open of its own: after a load failure it neither loads the calibration nor enables the channel
// errors, and publishes nothing.
TEST(FalunCalibration, IsNotLoadedAfterALoadFailure) {
  tOpenedModule falun("8671");
  falun.board.get<model::tCommonBlock>().version = 0x01010101;
  falun.board.get<model::tCommonBlock>().oldestCompatibleVersion = 0x01010101;
  hosted::forgetPoolChanges();
  EXPECT_EQ(falun.control(8, packed(u32{1})).getCode(), 0);
  EXPECT_EQ(falun.control(63).getCode(), -201168);
  EXPECT_THAT(falun.board.writesTo(0x20070), IsEmpty());
  EXPECT_THAT(falun.board.writes({0x20020, 0x20}), IsEmpty());
  for (const hosted::tPoolChange& change : hosted::poolChanges()) {
    EXPECT_FALSE(change.added && change.resource != "other") << change.resource;
  }
}

}  // namespace
}  // namespace host
