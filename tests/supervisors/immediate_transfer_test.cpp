/*
 * Checks two immediate transfer primitives: which calls they refuse, and how one of them hands a
 * buffer of codes to its DACs. Refusals are told apart by the source name and line in the status,
 * so each class has to refuse from its own code. A recording DAC shows which samples came through.
 */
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
    // Paired with kSteps by index, so both keep one order.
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
      // A fresh status for each step, so that one refusal cannot stand in for the next.
      tStatus2 refused;
      (row.primitive.*kSteps[step])(refused);
      EXPECT_THAT(refused, FailsAt(kNotSupported, row.source, row.steps[step])) << step;
    }
  }
}

/// Keeps the codes that reach it.
struct tKeptDAC final : tImplements<tKeptDAC, iDACPrimitive> {
  void commit(tStatus2&) override {}
  void arm(tStatus2&) override {}
  void start(tStatus2&) override {}
  void stop(tStatus2&) override {}
  void disarm(tStatus2&) override {}
  void uncommit(tStatus2&) override {}
  void setSettings(const tDACChannelSettings&, tStatus2&) override {}
  bool writeSample(i16 code, tStatus2&) override { return codes.push_back(code), true; }
  void setSwitch(bool, tStatus2&) override {}

  std::vector<i16> codes;
};

TEST_F(ImmediateTransfer, AWarningDoesNotKeepTheDACsOrTheStrideAwayButAnErrorDoes) {
  tKeptDAC dac;
  tDACPrimitives dacs;
  ASSERT_TRUE(dacs.append(&dac));
  const i16 codes[] = {5, 6, 7};

  tAOImmedTransferPrimitive warned;
  tStatus2 warning;
  setTStatus2(warning, kEndOfBufferWarning);
  // The stride counts bytes: 4 steps over one i16, so the two samples written are the codes at
  // offsets 0 and 4, which are 5 and 7.
  warned.setTransferSettings({.sampleStride = 4}, warning);
  warned.setDACPrimitives(&dacs, warning);
  tStatus2 status;
  EXPECT_EQ(warned.write(2, 0, codes, sizeof(codes), status), 2U);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_THAT(dac.codes, testing::ElementsAre(5, 7));

  tAOImmedTransferPrimitive refused;
  tStatus2 error;
  setTStatus2(error, kFirmwareFault);
  // Under an error the list is not taken over, so the write below finds no DACs, writes nothing
  // and reports a bad pointer.
  refused.setDACPrimitives(&dacs, error);
  EXPECT_EQ(refused.write(1, 0, codes, sizeof(codes), status), 0U);
  EXPECT_EQ(status.getCode(), kBadPointer);
}

}  // namespace
}  // namespace nQelVarnel100
