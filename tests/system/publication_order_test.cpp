/*
 * Opens device after device on a simulated board and compares what the pool recorded, as ordered
 * lists of "name number" strings, with a table of expected lists. Small helpers build those lists
 * by concatenation; the first test walks the table through attach, open, an optional accessory's
 * publication and withdrawal, and close. The recorded changes are shared state, emptied between
 * steps, so that each comparison covers one step alone. The second test follows an open whose load
 * fails and reads the record directly, because there the order between a removal and an addition
 * matters.
 */
#include "model/accessories/accessory.h"
#include "model/accessories/port.h"
#include "tests/system/model_fixture.h"

// What the global pool sees of a device, in the order in which it sees it: the additions of an open, the withdrawal of
// a close, and a calibration accessory's coming and going.
namespace host {
namespace {

using namespace nDriverControl;
using tNames = std::vector<std::string>;

constexpr char kTransfer[] = "KernelTransferResourceName";
constexpr char kStreamIO[] = "SubsystemWithStreamCircuitMappedIO";

// The comparison is textual, so this must match the pool record's own spelling:
// entry("PLLResource") gives "PLLResource 0".
std::string entry(const std::string& name, u32 number = 0) { return name + " " + std::to_string(number); }

// Takes the left list by value, so constants such as kInputStream can start a sum unchanged.
// Braced lists cannot be operands, which is why the table spells out tNames{...}.
tNames operator+(tNames first, const tNames& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

/// A name published once for each number from 0.
tNames numbered(const std::string& name, u32 count) {
  // A count of 2 gives numbers 0 and 1; a count of 0 gives an empty list.
  tNames names;
  for (u32 number = 0; number < count; ++number) names.push_back(entry(name, number));
  return names;
}

/// The timing controller's resources come first: counters are numbered from 0, their transfers and windows from 1.
tNames controller(bool pll, bool frequencyOutput = false) {
  // The PLL leads when there is one. controller(false) has 13 entries, the filter line and three
  // for each of four counters; controller(true, true) has 15.
  tNames names = pll ? tNames{entry("PLLResource")} : tNames{};
  names.push_back(entry("TriggerFilterLineResource"));
  for (u32 counter = 0; counter < 4; ++counter) {
    // Counter 0 is followed by transfer 1 and window 1, counter 3 by transfer 4 and window 4.
    // Number 0 of both names is left to kInputStream.
    names =
        names + tNames{entry("CounterResource", counter), entry(kTransfer, counter + 1), entry(kStreamIO, counter + 1)};
  }
  if (frequencyOutput) names.push_back(entry("FREQOUTResource"));
  return names;
}

/// What the families that stream from one input engine publish first.
const tNames kInputStream = {entry(kTransfer), entry("DMAMappedIO"), entry(kStreamIO)};
const tNames kScanningPools = {entry("AITimingController"), entry("InputHWTSPControllerPrimitive"),
                               entry("ChannelInterface")};

// One row of the table. The initialisers are positional, so a row with an accessory gives plug
// before its two lists; a row with a null plug skips the accessory steps, and its empty lists are
// never read.
struct tOrderCase {
  const char* model;
  tNames open;
  /// Only for the families that publish a calibration accessory on request.
  void (*plug)(model::tAccessoryPort& port) = nullptr;
  tNames attach = {};
  tNames detach = {};
};

// These wrappers fix the accessory type, so that one plain function pointer type serves every row.
void plugPlain(model::tAccessoryPort& port) { port.plug(); }
void plugHemla(model::tAccessoryPort& port) { port.plug<model::tHemlaAccessory>(); }
void plugMorvik(model::tAccessoryPort& port) { port.plug<model::tMorvikAccessory>(); }

// The rows are built at start-up from the constant lists above, and objects of one file are
// initialised in the order of their definition, so those lists must stay ahead of this table.
const tOrderCase kCases[] = {
    {"8698", {entry("tEEPROM"), entry("PowerAmplifierPrim", 0), entry("PowerAmplifierPrim", 1)}},
    {"8532", controller(true) + kInputStream + kScanningPools +
                 tNames{entry("tEEPROM"), entry("TemperatureSensor"), entry("CalSource"), entry("PXIe_VX_Accessory")}},
    {"8562",
     controller(true, true) + kInputStream + kScanningPools +
         tNames{entry("tEEPROM"), entry("TemperatureSensor"), entry("PXIe_VX_Accessory")},
     plugPlain,
     {entry("PXIe_VX_CalAccessory")},
     {entry("PXIe_VX_CalAccessory")}},
    {"8564", controller(true, true) + kInputStream + kScanningPools +
                 tNames{entry("tEEPROM"), entry("TemperatureSensor"), entry("PXIe_VX_Accessory")}},
    {"8512", controller(true) + kInputStream + kScanningPools +
                 tNames{entry("tEEPROM"), entry("TemperatureSensor"), entry("CalSource"), entry("PXIe_VX_Accessory")}},
    {"8546",
     controller(false) + kInputStream + kScanningPools +
         tNames{entry("tEEPROM"), entry("TemperatureSensor"), entry("PXIe_VX_Accessory")},
     plugPlain,
     {entry("PXIe_VX_AccessoryLED")},
     {entry("PXIe_VX_AccessoryLED")}},
    {"8541", controller(true) +
                 tNames{entry(kTransfer, 6), entry("DMAMappedIO"), entry("OutputHWTSPControllerPrimitive"),
                        entry("tEEPROM"), entry("TemperatureSensor"), entry("PXIe_VX_Accessory")} +
                 numbered("AO_DAC", 8) + tNames{entry("AOTiming"), entry("AOMappedIO"), entry(kStreamIO, 6)}},
    {"8535", controller(false) + kInputStream + kScanningPools + tNames{entry("tEEPROM"), entry("TemperatureSensor")}},
    {"8529",
     controller(false) + kInputStream + kScanningPools + numbered("CalSource", 18) +
         tNames{entry("tEEPROM"), entry("TemperatureSensor"), entry("PXIe_VX_Accessory")},
     plugPlain,
     {entry("PXIe_VX_CalAccessory")},
     {entry("PXIe_VX_CalAccessory")}},
    {"8671",
     {entry(kTransfer, 6), entry("DMAMappedIO"), entry(kStreamIO, 6), entry("AOTiming"), entry("ChannelInterface"),
      entry("tEEPROM"), entry("TemperatureSensor"), entry("AITimingController", 1), entry("TimebaseCal")}},
    {"8673", kInputStream +
                 tNames{entry("AITimingController"), entry("ChannelInterface"), entry("tEEPROM"),
                        entry("TemperatureSensor"), entry("TEDSCommunicator"), entry("TimebaseCal")} +
                 numbered("TEDSChannel", 4)},
    {"8514",
     kInputStream + kScanningPools + numbered("PXIe_VX_AdcBank", 4) +
         tNames{entry("ResamplingVibrexDsp"), entry("tEEPROM"), entry("TemperatureSensor"), entry("PXIe_VX_Accessory"),
                entry("PXIe_VX_Accessory", 1)},
     plugHemla,
     {entry("PXIe_VX_CalAccessory"), entry("PXIe_VX_AccessoryLED")},
     {entry("PXIe_VX_AccessoryLED"), entry("PXIe_VX_CalAccessory")}},
    {"8557", tNames{entry("RawDataPrim"), entry(kTransfer, 33), entry("DMAMappedIO"), entry(kStreamIO, 33),
                    entry(kTransfer), entry(kStreamIO), entry("AITimingController"), entry("ChannelInterface")} +
                 numbered("ResamplingVibrexDspBuffered", 4) + numbered("ResamplingVibrexDspHWTSP", 4) +
                 tNames{entry("tEEPROM"), entry("TemperatureSensor"), entry("GenPurpose_A"), entry("GenPurpose_B"),
                        entry("GenPurpose_C"), entry("PXIe_VX_Accessory"), entry("InputHWTSPControllerPrimitive")}},
    {"8553",
     tNames{entry("DMAMappedIO"), entry(kTransfer), entry(kStreamIO)} + kScanningPools +
         tNames{entry("ResamplingVibrexDspBuffered"), entry("ResamplingVibrexDspHWTSP"), entry("tEEPROM"),
                entry("TemperatureSensor"), entry("PXIe_VX_Accessory"), entry("TEDSCommunicator")} +
         numbered("TEDSChannel", 8),
     plugMorvik,
     {entry("PXIe_VX_CalAccessory"), entry("PXIe_VX_AccessoryLED")},
     {entry("PXIe_VX_AccessoryLED"), entry("PXIe_VX_CalAccessory")}},
    {"8684", kInputStream + tNames{entry("AITimingController"), entry("ChannelInterface")} +
                 numbered("ResamplingVibrexDsp", 6) +
                 tNames{entry("tEEPROM"), entry("TemperatureSensor"), entry("TEDSCommunicator")} +
                 numbered("TEDSChannel", 6) + tNames{entry("PXIe_VX_Accessory")}},
    {"8676", kInputStream +
                 tNames{entry("AITimingController"), entry("ChannelInterface"), entry(kTransfer, 6),
                        entry(kStreamIO, 6), entry("AOTiming"), entry("AOChannelInterface"), entry("tEEPROM"),
                        entry("TemperatureSensor"), entry("TEDSCommunicator"), entry("TimebaseCal")} +
                 numbered("TEDSChannel", 2) + tNames{entry("RawDataPrim"), entry(kTransfer, 5), entry(kStreamIO, 5)}},
    {"8692", kInputStream +
                 tNames{entry("AITimingController"), entry("ChannelInterface"), entry("tEEPROM"),
                        entry("TemperatureSensor"), entry("TEDSCommunicator"), entry("TimebaseCal")} +
                 numbered("TEDSChannel", 2)},
};

// The tests here use TEST_F and take their models from the table or by name. They must not call
// GetParam(), which has no value outside a parameterised test.
class PublicationOrder : public tModelFixture {
 protected:
  /// What reached the pool for this device since the last call: "+name number" for an addition, "-..." for a removal.
  /// The pool cannot tell whose the entries of the module's own identifiers are, which it calls "other".
  static tNames changesOf(const tPluggedModule& module, bool added) {
    tNames names;
    // The names come back without a sign; the argument picks the direction.
    for (const hosted::tPoolChange& change : hosted::poolChanges()) {
      const bool ours = change.device == module.guid || change.resource == "other";
      if (ours && change.added == added) names.push_back(change.resource);
    }
    // Forgets both directions, including the entries just filtered out, so a step can be checked
    // for its additions or its removals but not for both by two calls.
    hosted::forgetPoolChanges();
    return names;
  }
};

TEST_F(PublicationOrder, OfEveryFamilyIsItsOwnAndItsWithdrawalIsTheDevicesOrTheAccessorysInReverse) {
  std::set<std::string> families;
  for (const tOrderCase& expected : kCases) {
    const tDeviceCaps& caps = *findModel(expected.model);
    families.insert(familyNameOf(caps));
    SCOPED_TRACE(expected.model);
    tPluggedModule module(caps);
    tStatus2 status;
    module.attach(status);
    // Drops what attaching recorded, so that the list below begins with the open.
    hosted::forgetPoolChanges();
    module.open(status);
    // A failed ASSERT leaves the whole test, so later models and the family check at the end are
    // not reached; a failed EXPECT lets the sweep go on.
    ASSERT_EQ(describe(status), "0");
    EXPECT_EQ(changesOf(module, true), expected.open);

    if (expected.plug) {
      // The accessory is plugged into a device already open, and is published only by the control
      // that follows. With two entries the withdrawal runs backwards: the 8514 adds the
      // calibration accessory, then the LED, and removes the LED first.
      expected.plug(module.board.get<model::tAccessoryPort>());
      module.control(kPublishAccessory, status);
      EXPECT_EQ(changesOf(module, true), expected.attach);
      module.control(kWithdrawAccessory, status);
      EXPECT_EQ(changesOf(module, false), expected.detach);
      ASSERT_EQ(describe(status), "0");
    }
    module.close(status);
    // The close shows as one removal of the device, not one for each name that the open added.
    EXPECT_EQ(changesOf(module, false), tNames{"device"});
  }
  // Compares sets, so two rows may share a family, but a supported family without a row fails
  // here.
  std::set<std::string> all;
  for (const tDeviceCaps* caps : supportedModels()) all.insert(familyNameOf(*caps));
  EXPECT_EQ(families, all);
}

TEST_F(PublicationOrder, OfAFailedLoadIsTheFailureAloneWhichGoesFirstAtTheClose) {
  tPluggedModule module(*findModel("8562"));
  tStatus2 status;
  module.attach(status);
  hosted::forgetPoolChanges();
  module.control(kOpen, status);  // without a value, which is a load failure
  // The control itself reports success; the failed load shows in the pool instead.
  ASSERT_EQ(describe(status), "0");
  const std::vector<hosted::tPoolChange> changes = hosted::poolChanges();
  // The indexing below needs both entries, hence an ASSERT.
  ASSERT_EQ(changes.size(), 2u);
  // The device's entry is withdrawn before the failure's is added.
  EXPECT_EQ((tNames{changes[0].resource, changes[1].resource}), (tNames{"device", "other"}));
  EXPECT_FALSE(changes[0].added);
  EXPECT_TRUE(changes[1].added);
  hosted::forgetPoolChanges();

  module.close(status);
  // The failure's entry counts as "other", which changesOf lets through whatever its device.
  EXPECT_EQ(changesOf(module, false), (tNames{"other", "device"}));
}

}  // namespace
}  // namespace host
