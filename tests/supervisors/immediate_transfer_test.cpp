#include <array>

#include "primitives/output/immediate_transfer.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

using ImmediateTransfer = tSupervisorFixture;

TEST_F(ImmediateTransfer, EachClassRefusesWhatItDoesNotDoFromItsOwnLines) {
  tAOImmedTransferPrimitive plain;
  tPolyWriteAOImmedTransferPrimitive poly;
  constexpr void (tAOImmedTransferBase::*kSteps[])(tStatus2&) = {
      &tAOImmedTransferBase::commit, &tAOImmedTransferBase::arm,    &tAOImmedTransferBase::start,
      &tAOImmedTransferBase::stop,   &tAOImmedTransferBase::disarm, &tAOImmedTransferBase::uncommit,
  };
  const struct {
    const char* source;
    tAOImmedTransferBase& primitive;
    u32 writeInPlace;
    std::array<u32, 6> steps;
  } cases[] = {
      {"tAOImmedTransferPrimitive", plain, 106, {131, 140, 149, 158, 167, 176}},
      {"tPolyWriteAOImmedTransferPrimitive", poly, 120, {145, 154, 163, 172, 181, 190}},
  };
  for (const auto& row : cases) {
    tStatus2 status;
    EXPECT_EQ(row.primitive.writeInPlace(status), 0U);
    EXPECT_THAT(status, FailsAt(-200454, row.source, row.writeInPlace));
    for (size_t step = 0; step < std::size(kSteps); ++step) {
      tStatus2 refused;
      (row.primitive.*kSteps[step])(refused);
      EXPECT_THAT(refused, FailsAt(kNotSupported, row.source, row.steps[step])) << step;
    }
  }
}

}  // namespace
}  // namespace nQelVarnel100
