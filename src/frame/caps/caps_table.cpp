/*
 * Holds the record of each supported model, built at compile time in two steps. A family constant
 * gives what its models share, and model() copies it and fills in the name, identifier, help
 * topic, version and FPGA data. The finished records form kModels, which all() exposes to the
 * searches in tCapsList. Fields that a family leaves out keep the defaults of tDeviceCaps, so an
 * absent count reads as 0 and an absent timing as null. Designated initializers have to follow the
 * declaration order of the struct.
 */
#include "frame/caps/caps_list.h"
#include "frame/version.h"

namespace nQelPellam100 {
namespace {

/// Marks an assumed value: one that nothing we know of the hardware confirms.
template <class T>
constexpr T assumed(T value) {
  // The value passes through unchanged, so taking the marker off once a value is confirmed alters
  // nothing in the table.
  return value;
}

// 1,048,576 bytes, so 4 * kMiB is 4,194,304. The constant is a u32 and the products are too, like
// storageBytes.
constexpr u32 kMiB = 1 << 20;

// Bit 16 is clear in 0x1EFFFF, so hasFrequencyOutput() is false for the families that point here.
constexpr tTimingDescription kTiming = {4, 0x3FC, 0x80, 0x1EFFFF};
// Differs from kTiming only in bit 16 of the mask: 0x1FFFFF & 0x10000 is not zero, so
// hasFrequencyOutput() is true.
constexpr tTimingDescription kTimingWithFrequencyOutput = {4, 0x3FC, 0x80, 0x1FFFFF};

// Builds a range symmetric about zero, with both ends sharing one exponent: bipolar(500, -3, 4)
// runs from -500 to 500 at exponent -3 and is selected by code 4.
constexpr tRangeCaps bipolar(i32 limit, i16 exponent, u8 code) {
  // The code is a parameter and not a constant, so it has to stay a u8 on its way through
  // assumed(): a wider type would be a narrowing conversion inside these braces, which does not
  // compile.
  return {{{-limit, exponent, kUnitVolts}, {limit, exponent, kUnitVolts}}, assumed(code), assumed<u16>(0)};
}

// Ordered from the widest range to the narrowest, with codes 0 to 6 equal to the positions. Users
// of findRange get the code from the entry itself, so a reordering has to move each code along
// with its limits.
constexpr tRangeCaps kVoltageRanges[] = {
    bipolar(10, 0, 0),   bipolar(5, 0, 1),    bipolar(2, 0, 2),    bipolar(1, 0, 3),
    bipolar(500, -3, 4), bipolar(200, -3, 5), bipolar(100, -3, 6),
};
// A view, not a copy. Five families use it as their intervals and three as their ranges, so a
// change to one entry of kVoltageRanges reaches all eight.
constexpr std::span<const tRangeCaps> kAssumedRanges = kVoltageRanges;

// What the models of a family have in common.

constexpr tDeviceCaps kBrisa = {
    .driverClass = "nQelVarnel100::tBrisaDriver",
    .familyNumber = 26,
    .hasPLL = true,
    .timing = &kTimingWithFrequencyOutput,
    .channelCount = assumed(42),
    .firstGroupChannelCount = assumed(42),
    .intervals = kAssumedRanges,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// Equal to kBrisa except for the driver class and the channel counts, 20 instead of 42. Both have
// the timing description with the frequency output.
constexpr tDeviceCaps kCorvo = {
    .driverClass = "nQelVarnel100::tCorvoDriver",
    .familyNumber = 26,
    .hasPLL = true,
    .timing = &kTimingWithFrequencyOutput,
    .channelCount = assumed(20),
    .firstGroupChannelCount = assumed(20),
    .intervals = kAssumedRanges,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// Uses kTiming, so it has no frequency output, yet hasTriggerFilter() is true because that only
// asks whether a timing description is present.
constexpr tDeviceCaps kDunmar = {
    .driverClass = "nQelVarnel100::tDunmarDriver",
    .familyNumber = 26,
    .hasPLL = true,
    .timing = &kTiming,
    .channelCount = assumed(8),
    .firstGroupChannelCount = assumed(8),
    .intervals = kAssumedRanges,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = true,
};

// The values match kDunmar apart from the driver class. What differs is their standing: here the
// channel count of 8 is not marked as assumed.
constexpr tDeviceCaps kPradis = {
    .driverClass = "nQelVarnel100::tPradisDriver",
    .familyNumber = 26,
    .hasPLL = true,
    .timing = &kTiming,
    .channelCount = 8,
    .firstGroupChannelCount = assumed(8),
    .intervals = kAssumedRanges,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = true,
};

// Leaves hasPLL at false although it has a timing description; the two are independent, so neither
// may be inferred from the other.
constexpr tDeviceCaps kGorsk = {
    .driverClass = "nQelVarnel100::tGorskDriver",
    .familyNumber = 26,
    .timing = &kTiming,
    .channelCount = 8,
    .firstGroupChannelCount = assumed(8),
    .intervals = kAssumedRanges,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// An output-only family: the input count is 0 and the range lists stay empty. It sets neither
// outputSampleBytes nor outputFIFODepth, so outputSimulationWord() gives 0 * 0 = 0 despite the 8
// outputs.
constexpr tDeviceCaps kIlvar = {
    .driverClass = "nQelVarnel100::tIlvarDriver",
    .familyNumber = 26,
    .hasPLL = true,
    .timing = &kTiming,
    .channelCount = assumed(0),
    .outputCount = 8,
    .transferWord = assumed(256),
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// The only family with hasCRCSections. Its storage size is given in plain bytes, 2048, where the
// other families count in kMiB.
constexpr tDeviceCaps kQuarro = {
    .driverClass = "nQelVarnel100::tQuarroDriver",
    .familyNumber = 8,
    .hasPLL = true,
    .timing = &kTiming,
    .channelCount = 2,
    .firstGroupChannelCount = assumed(2),
    .storageBytes = 2048,
    .hasSecondCalibration = assumed(false),
    .hasCRCSections = true,
};

// Has no range list, so findRange over its intervals or ranges runs through an empty span and
// gives null without setting a code.
constexpr tDeviceCaps k8535 = {
    .driverClass = "nQelVarnel100::tPXIe_8535Driver",
    .familyNumber = 26,
    .timing = &kTiming,
    .channelCount = 32,
    .firstGroupChannelCount = assumed(32),
    .storageBytes = 4 * kMiB,
    .hasSecondCalibration = assumed(true),
};

// Like k8535 without its second calibration, and with 8 channels instead of 32.
constexpr tDeviceCaps kEskarel = {
    .driverClass = "nQelVarnel100::tEskarelDriver",
    .familyNumber = 26,
    .timing = &kTiming,
    .channelCount = assumed(8),
    .firstGroupChannelCount = assumed(8),
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// From here on the families describe their engines and leave timing null, so hasTriggerFilter() is
// false for them and the pointer must be checked before use. The output simulation word is 4 *
// 0x3FF = 4092, or 0xFFC, the same as the default simulationWord of the inputs.
constexpr tDeviceCaps kFalun = {
    .driverClass = "nQelVarnel100::tFalunDriver",
    .familyNumber = 8,
    .channelCount = 2,
    .firstGroupChannelCount = assumed(2),
    .engineCount = 2,
    .outputCount = 2,
    .outputSampleBytes = 4,
    .outputFIFODepth = 0x3FF,
    .transferWord = assumed(512),
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = true,
};

// Fills ranges and not intervals, because its front end resamples and does not scan. Code that
// looks up a range has to pick the list that fits the front end, as the other one is empty.
constexpr tDeviceCaps kJastro = {
    .driverClass = "nQelVarnel100::tJastroDriver",
    .familyNumber = 8,
    .channelCount = 4,
    .firstGroupChannelCount = assumed(4),
    .engineCount = 2,
    .tedsChannelCount = 4,
    .ranges = kAssumedRanges,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// The input counts depend on each other: 4 engines with 8 channels each make the 32 channels.
// Change them together.
constexpr tDeviceCaps kKelvor = {
    .driverClass = "nQelVarnel100::tKelvorDriver",
    .familyNumber = 26,
    .channelCount = 32,
    .firstGroupChannelCount = assumed(8),
    .engineCount = 4,
    .channelsPerEngine = 8,
    .adcBankCount = 4,
    .laneCount = 8,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// One engine per channel, but channelsPerEngine stays 0, as it does in every family except
// kKelvor. It must not be used as a divisor without a check.
constexpr tDeviceCaps kLumbra = {
    .driverClass = "nQelVarnel100::tLumbraDriver",
    .familyNumber = 26,
    .channelCount = 4,
    .firstGroupChannelCount = assumed(4),
    .engineCount = 4,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// tedsChannelCount equals channelCount here, but it is a separate field: kLumbra has 4 channels
// and leaves it at 0.
constexpr tDeviceCaps kMorvik = {
    .driverClass = "nQelVarnel100::tMorvikDriver",
    .familyNumber = 26,
    .channelCount = 8,
    .firstGroupChannelCount = assumed(8),
    .engineCount = 2,
    .tedsChannelCount = 8,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// 6 channels on 3 engines, so two for each, which has to be worked out from the two counts because
// channelsPerEngine is not set.
constexpr tDeviceCaps kOrlan = {
    .driverClass = "nQelVarnel100::tOrlanDriver",
    .familyNumber = 8,
    .channelCount = 6,
    .firstGroupChannelCount = assumed(6),
    .engineCount = 3,
    .tedsChannelCount = 6,
    .storageBytes = assumed(4 * kMiB),
    .hasSecondCalibration = assumed(false),
};

// The only family that sets outputEngineCount; kFalun has outputs too but leaves it at 0. Its
// output simulation word is again 4 * 0x3FF = 4092.
constexpr tDeviceCaps k8676 = {
    .driverClass = "nQelVarnel100::tPXIe_8676Driver",
    .familyNumber = 8,
    .channelCount = 2,
    .firstGroupChannelCount = assumed(2),
    .engineCount = 2,
    .tedsChannelCount = 2,
    .eventNotifierCapacity = 4,
    .ranges = kAssumedRanges,
    .outputCount = 2,
    .outputEngineCount = 2,
    .outputSampleBytes = 4,
    .outputFIFODepth = 0x3FF,
    .transferWord = 512,
    .storageBytes = assumed(16 * kMiB),
    .hasSecondCalibration = assumed(true),
};

// Repeats the input values of k8676 without any output fields, so outputCount is 0 and
// outputSimulationWord() gives 0.
constexpr tDeviceCaps kNextGen = {
    .driverClass = "nQelVarnel100::tPXIe_NextGenVibrexDriver",
    .familyNumber = 8,
    .channelCount = 2,
    .firstGroupChannelCount = assumed(2),
    .engineCount = 2,
    .tedsChannelCount = 2,
    .eventNotifierCapacity = 4,
    .ranges = kAssumedRanges,
    .storageBytes = 16 * kMiB,
    .hasSecondCalibration = assumed(true),
};

// Takes the family by value, so each model edits its own copy and the shared constant stays as it
// is. Whatever is not assigned below comes from the family.
constexpr tDeviceCaps model(tDeviceCaps family, const char* name, u32 productID, const char* helpTopic,
                            tSSVersion version, const tFPGACaps& fpga) {
  family.modelName = name;
  // Product 0x3A14 gives 0x3A149E5B. Product numbers have to be unique in kModels, since findCaps
  // would never reach a second record with the same identifier.
  family.deviceID = deviceIDOf(productID);
  // May be null, as it is for the PXIe-8698.
  family.helpTopic = helpTopic;
  family.version = version;
  // Replaces the whole structure, so a field that the model does not name falls back to the
  // default of tFPGACaps and not to a family value: check stays true unless a model turns it off.
  family.fpga = fpga;
  return family;
}

// clang-format off
constexpr tDeviceCaps kModels[] = {
    model(kDunmar, "PXIe-8512", 0x3A11, "Device_Pinouts::PXIe_8512.html", "2.4.0a1"_version,
          {.expectedVersion = 0x10031114, .rebootMinimumVersion = 0x10031114}),
    model(kKelvor, "PXIe-8514", 0x3A14, "Device_Pinouts::PXIe_8514.html", "15.1.0a23"_version,
          {.expectedVersion = 0x16081514, .keepPLLSettingOnReset = true}),
    model(kKelvor, "PXIe-8517", 0x3A15, "Device_Pinouts::PXIe_8517.html", "15.1.0a23"_version,
          {.expectedVersion = 0x16081514, .sharedWith = "PXIe-8514", .keepPLLSettingOnReset = true}),
    model(kKelvor, "PXIe-8521", 0x3A19, "Device_Pinouts::PXIe_8521.html", "15.1.0a23"_version,
          {.expectedVersion = 0x16081514, .sharedWith = "PXIe-8514", .keepPLLSettingOnReset = true}),
    model(kKelvor, "PXIe-8526", 0x3A1C, "Device_Pinouts::PXIe_8526.html", "15.1.0a23"_version,
          {.expectedVersion = 0x16081514, .sharedWith = "PXIe-8514", .keepPLLSettingOnReset = true}),
    model(kEskarel, "PXIe-8529", 0x3A22, "Device_Pinouts::PXIe_8529.html", "16.5.0a9"_version,
          {.expectedVersion = 0x23091423, .rebootOption = true}),
    model(kPradis, "PXIe-8532", 0x3A26, "Device_Pinouts::PXIe_8532.html", "16.5.0a11"_version,
          {.expectedVersion = 0x17030210}),
    model(k8535, "PXIe-8535", 0x3A2B, "Device_Pinouts::PXIe_8532.html", "24.3.0d110"_version,
          {.expectedVersion = 0x020000EF, .rebootOption = true}),
    model(assumed(kIlvar), "PXIe-8541", 0x3A31, "Device_Pinouts::PXIe_8541.html", "2.11.0a1"_version,
          {.check = false}),
    model(kGorsk, "PXIe-8546", 0x3A35, "Device_Pinouts::PXIe_8546.html", "2.4.0a1"_version,
          {.expectedVersion = 0x10111515}),
    model(kGorsk, "PXIe-8548", 0x3A36, "Device_Pinouts::PXIe_8548.html", "2.4.0a1"_version,
          {.expectedVersion = 0x10111515, .sharedWith = "PXIe-8546"}),
    model(kMorvik, "PXIe-8553", 0x3A3D, "Device_Pinouts::PXIe_8553.html", "14.2.0d0"_version,
          {.expectedVersion = 0x22060114, .keepPLLSettingOnReset = true}),
    model(kLumbra, "PXIe-8557", 0x3A42, "Device_Pinouts::PXIe_8557.html", "15.5.0a8"_version,
          {.expectedVersion = 0x16062318, .keepPLLSettingOnReset = true}),
    model(kBrisa, "PXIe-8562", 0x3A47, "Device_Pinouts::PXIe_8562.html", "2.4.0a1"_version,
          {.expectedVersion = 0x10021116}),
    model(kCorvo, "PXIe-8564", 0x3A4B, "Device_Pinouts::PXIe_8564.html", "2.9.0a2"_version,
          {.expectedVersion = 0x12010513}),
    model(kFalun, "PXIe-8671", 0x3A53, "Device_Pinouts::8671_Pinout.html", "14.5.0a12"_version,
          {.expectedVersion = 0x15021601, .keepPLLSettingOnReset = true}),
    model(kJastro, "PXIe-8673", 0x3A54, "Device_Pinouts::PXIe_8673.html", "2.13.1a0"_version,
          {.expectedVersion = 0x18082112, .keepPLLSettingOnReset = true}),
    model(k8676, "PXIe-8676", 0x3A58, "Device_Pinouts::PXIe_8676.html", "20.6.0d1"_version,
          {.expectedVersion = 0x22051809, .keepPLLSettingOnReset = true}),
    model(k8676, "PXIe-8679", 0x3A5E, "Device_Pinouts::PXIe_8676.html", "21.3.0d13"_version,
          {.expectedVersion = 0x22051809, .keepPLLSettingOnReset = true}),
    model(k8676, "PXIe-8682", 0x3A61, "Device_Pinouts::PXIe_8676.html", "22.0.0d6"_version,
          {.expectedVersion = 0x22051809, .keepPLLSettingOnReset = true}),
    model(kOrlan, "PXIe-8684", 0x3A67, "Device_Pinouts::PXIe_8684.html", "16.1.0a0"_version,
          {.expectedVersion = 0x16082613, .keepPLLSettingOnReset = true, .rebootOption = true}),
    model(kOrlan, "PXIe-8687", 0x3A68, "Device_Pinouts::PXIe_8687.html", "16.1.0a0"_version,
          {.expectedVersion = 0x16082613, .sharedWith = "PXIe-8684", .keepPLLSettingOnReset = true, .rebootOption = true}),
    model(assumed(kNextGen), "PXIe-8692", 0x3A6D, "Device_Pinouts::PXIe_8676.html", "25.5.0d115"_version,
          {.expectedVersion = 0x22051809, .keepPLLSettingOnReset = true}),
    model(kNextGen, "PXIe-8694 (2AI) (AD7768)", 0x3A71, "Device_Pinouts::PXIe_8676.html", "25.3.0d0"_version,
          {.expectedVersion = 0x22051809, .keepPLLSettingOnReset = true}),
    model(assumed(kNextGen), "PXIe-8694 (8AI)", 0x3A74, "Device_Pinouts::PXIe_8676.html", "25.5.0d115"_version,
          {.expectedVersion = 0x22051809, .keepPLLSettingOnReset = true}),
    model(assumed(kNextGen), "PXIe-8694", 0x3A77, "Device_Pinouts::PXIe_8676.html", "25.5.0d115"_version,
          {.expectedVersion = 0x22051809, .keepPLLSettingOnReset = true}),
    model(assumed(kQuarro), "PXIe-8698", 0x3A7B, nullptr, "2.11.0a71"_version,
          {.check = false}),
};
// clang-format on

}  // namespace

// kModels has static storage, so the span and pointers into it stay valid for as long as the
// module is loaded.
std::span<const tDeviceCaps> tCapsList::all() { return kModels; }

}  // namespace nQelPellam100
