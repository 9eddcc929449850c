#include <qel/krx9/resource_names.h>

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <tuple>

#include "frame/device_codes.h"
#include "host/device_run.h"
#include "model/accessories/accessory.h"
#include "model/accessories/port.h"
#include "model/bridge/fpga_configuration.h"
#include "model/modules/common_block.h"
#include "model/modules/eskarel/acquisition_engine.h"
#include "model/modules/pxie_8535/engine.h"
#include "model/modules/pxie_8535/required_registers.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/orlan_front_end.h"
#include "model/modules/resampling/raw_stream.h"
#include "model/modules/resampling/task_manager.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "model/modules/scanning/channel_interface.h"
#include "model/modules/scanning/gorsk_timing_engine.h"
#include "model/modules/scanning/scan_fifo.h"
#include "model/modules/teds/teds_engine.h"
#include "model/serial/serial_eeprom.h"
#include "model/serial/spi_flash.h"
#include "platform/hosted/krx9/recorders.h"
#include "platform/hosted/routing/routing.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "supervisors/identifiers/set_exclusive_identifier.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// What each of the seventeen drivers does differently, one table for each kind of difference. Every table has a row
// for every family; a family that lacks what a table is about says why in its row. The expected values are the
// hardware's and the framework's numbers, seen through what the board, the stand-ins and the resource pools record.
namespace host {
namespace {

using namespace nDriverControl;
using namespace std::chrono_literals;
using nQelKRX9R100::nPimbrelResourceNames::kKernelTransferResourceName;
using nQelKRX9R100::nResourceNames::kSubsystemWithStreamCircuitMappedIO;

/// The framework's number for the resampling families' code that programs the module's PLL.
constexpr u32 kConfigurePLL = 80;

/// The families, each by the model that stands for it in every table.
constexpr size_t kFamilyCount = 17;

/// A row's family and model; the name is the test's.
struct tFamilyKey {
  const char* family;
  const char* model;
};

template <class tRow>
std::string familyOf(const testing::TestParamInfo<tRow>& info) {
  return info.param.key.family;
}

/// A table's fixture: the row's model, attached and not open.
template <class tRow>
class tFamilyTable : public tDeviceFixture, public testing::WithParamInterface<tRow> {
 protected:
  tFamilyTable() : tDeviceFixture(this->GetParam().key.model) {
    EXPECT_EQ(familyNameOf(module.caps), this->GetParam().key.family) << "the row's model is of another family";
  }

  const tRow& row() const { return this->GetParam(); }
};

/// The families of a table, in its order.
template <class tRow, size_t kRows>
std::vector<std::string> familiesOf(const tRow (&rows)[kRows]) {
  std::vector<std::string> families;
  for (const tRow& row : rows) families.push_back(row.key.family);
  return families;
}

// ---- The kinds of each pool

/// How a pool answers the tasks that reserve it with a plain identifier.
enum class tKind {
  kExclusive,        // one task at a time, and it shows as held
  kEEPROM,           // one task at a time, yet never shows as held
  kUnreserved,       // any number of tasks; a reserve never refuses
  kInterchangeable,  // `copies` tasks, each with a copy of its own, then a refusal
  kOneForAll,        // the copies share one strategy: one task holds them all
  kBySet,            // refuses a task that names no set; set 0 is one owner's at a time
  kByNumber,         // refuses a task that names no copy; given any, the first free one of `copies`
  kListed,           // reservable; the family's description leaves its kind open
};

struct tPool {
  const char* name;
  i32 number = 0;
  tKind kind = tKind::kExclusive;
  u32 copies = 1;
};

struct tAbsent {
  const char* name;
  const char* reason;
};

struct tPoolRow {
  tFamilyKey key;
  std::vector<tPool> pools;
  std::vector<tAbsent> absent;
};

template <class T>
std::vector<T> operator+(std::vector<T> first, const std::vector<T>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

/// One pool for each number from 0.
std::vector<tPool> numbered(const char* name, i32 count, tKind kind = tKind::kExclusive) {
  std::vector<tPool> pools;
  for (i32 number = 0; number < count; ++number) pools.push_back({name, number, kind});
  return pools;
}

/// The pools of an engine group, each over one copy per engine.
std::vector<tPool> overEngines(u32 engines, std::initializer_list<const char*> names, i32 number = 0) {
  std::vector<tPool> pools;
  for (const char* name : names) pools.push_back({name, number, tKind::kInterchangeable, engines});
  return pools;
}

constexpr tKind kEEPROM = tKind::kEEPROM;
constexpr tKind kUnreserved = tKind::kUnreserved;
constexpr tKind kOneForAll = tKind::kOneForAll;
constexpr tKind kListed = tKind::kListed;
constexpr tKind kBySet = tKind::kBySet;

const std::vector<tPool> kInputEngine = {
    {"AITimingController"}, {"InputHWTSPControllerPrimitive"}, {"ChannelInterface"}};
const std::vector<tPool> kStorage = {{"tEEPROM", 0, kEEPROM}, {"TemperatureSensor"}};
const tPool kAccessory = {"PXIe_VX_Accessory", 0, kUnreserved};
const tAbsent kNoAccessory = {"PXIe_VX_Accessory", "the module has no accessory connector"};

const tPoolRow kPoolRows[] = {
    {{"Brisa", "8562"},
     kInputEngine + kStorage + std::vector{kAccessory},
     {{"CalSource", "its storage has no calibration source"}}},
    {{"Corvo", "8564"},
     kInputEngine + kStorage + std::vector{kAccessory},
     {{"CalSource", "its storage has no calibration source"}}},
    {{"Dunmar", "8512"}, kInputEngine + kStorage + std::vector<tPool>{{"CalSource"}, kAccessory}},
    {{"Pradis", "8532"}, kInputEngine + kStorage + std::vector<tPool>{{"CalSource"}, kAccessory}},
    {{"Gorsk", "8546"},
     kInputEngine + kStorage + std::vector{kAccessory},
     {{"CalSource", "its storage has no calibration source"}}},
    {{"Ilvar", "8541"},
     std::vector<tPool>{{"AOTiming"}, {"OutputHWTSPControllerPrimitive"}} + kStorage + std::vector{kAccessory} +
         numbered("AO_DAC", 8),
     {{"AITimingController", "an output module"}}},
    {{"Quarro", "8698"},
     std::vector<tPool>{{"tEEPROM", 0, kEEPROM}} + numbered("PowerAmplifierPrim", 2),
     {{"TemperatureSensor", "its EEPROM has no sensor"}, {"PXIe_VX_Accessory", "its lines are the amplifiers'"}}},
    {{"PXIe_8535", "8535"}, kInputEngine + kStorage, {{"PXIe_VX_Accessory", "it publishes no accessory pool"}}},
    {{"Eskarel", "8529"}, kInputEngine + numbered("CalSource", 18) + kStorage + std::vector{kAccessory}},
    {{"Falun", "8671"},
     overEngines(2, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO}, 6) +
         overEngines(2, {"AOTiming"}) +
         std::vector<tPool>{{"ChannelInterface", 0, kOneForAll},
                            {"tEEPROM", 0, kEEPROM},
                            {"TemperatureSensor", 0, kListed},
                            {"AITimingController", 1},
                            {"TimebaseCal"}},
     {kNoAccessory}},
    {{"Jastro", "8673"},
     overEngines(2, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO, "AITimingController",
                     "ChannelInterface"}) +
         kStorage + std::vector<tPool>{{"TEDSCommunicator"}, {"TimebaseCal"}} + numbered("TEDSChannel", 4),
     {kNoAccessory}},
    {{"Kelvor", "8514"},
     overEngines(4, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO, "AITimingController",
                     "InputHWTSPControllerPrimitive"}) +
         std::vector<tPool>{{"ChannelInterface", 0, kOneForAll}} + numbered("PXIe_VX_AdcBank", 4, kBySet) +
         std::vector<tPool>{{"ResamplingVibrexDsp", 0, tKind::kByNumber, 4}} + kStorage +
         numbered("PXIe_VX_Accessory", 2, kUnreserved)},
    {{"Lumbra", "8557"},
     std::vector<tPool>{{"RawDataPrim"}} +
         overEngines(4, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO, "AITimingController"}) +
         std::vector<tPool>{{"ChannelInterface", 0, kOneForAll}} + numbered("ResamplingVibrexDspBuffered", 4) +
         numbered("ResamplingVibrexDspHWTSP", 4) + kStorage +
         std::vector<tPool>{
             {"GenPurpose_A", 0, kUnreserved}, {"GenPurpose_B", 0, kBySet}, {"GenPurpose_C", 0, kBySet}, kAccessory} +
         overEngines(4, {"InputHWTSPControllerPrimitive"})},
    {{"Morvik", "8553"},
     overEngines(2, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO, "AITimingController",
                     "InputHWTSPControllerPrimitive"}) +
         std::vector<tPool>{
             {"ChannelInterface", 0, kOneForAll}, {"ResamplingVibrexDspBuffered"}, {"ResamplingVibrexDspHWTSP"}} +
         kStorage + std::vector<tPool>{kAccessory, {"TEDSCommunicator"}} + numbered("TEDSChannel", 8)},
    {{"Orlan", "8684"},
     overEngines(3, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO, "AITimingController"}) +
         std::vector<tPool>{{"ChannelInterface", 0, kOneForAll}} + numbered("ResamplingVibrexDsp", 6) + kStorage +
         std::vector<tPool>{{"TEDSCommunicator"}} + numbered("TEDSChannel", 6) + std::vector{kAccessory},
     {{"InputHWTSPControllerPrimitive", "it has no hardware-timed single point"}}},
    {{"PXIe_8676", "8676"},
     overEngines(2, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO, "AITimingController",
                     "ChannelInterface"}) +
         overEngines(2, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO}, 6) +
         overEngines(2, {"AOTiming"}) + std::vector<tPool>{{"AOChannelInterface", 0, kOneForAll}} + kStorage +
         std::vector<tPool>{{"TEDSCommunicator"}, {"TimebaseCal"}} + numbered("TEDSChannel", 2) +
         std::vector<tPool>{{"RawDataPrim"}},
     {kNoAccessory}},
    {{"PXIe_NextGenVibrex", "0x3A71"},
     overEngines(2, {kKernelTransferResourceName, kSubsystemWithStreamCircuitMappedIO, "AITimingController",
                     "ChannelInterface"}) +
         kStorage + std::vector<tPool>{{"TEDSCommunicator"}, {"TimebaseCal"}} + numbered("TEDSChannel", 2, kListed),
     {kNoAccessory, {"AOTiming", "it has input engines only"}}},
};

void PrintTo(const tPoolRow& row, std::ostream* out) { *out << row.key.family; }

using PoolsOfEachFamily = tFamilyTable<tPoolRow>;

TEST_P(PoolsOfEachFamily, EachNameIsReservedAsItsKindAllows) {
  ASSERT_EQ(open(), kSuccess);
  const auto shownAsHeld = [&] {
    tStatus2 status;
    auto* leaf = nQelLisk100::objectCast<nQelRokkel100::iLeafResourcePool>(heldPool);
    return leaf != nullptr && leaf->getReservationState(status) != 0;
  };
  nQelBaskel100::tSetExclusiveIdentifier owner1, owner2;
  tStatus2 status;
  for (auto [owner, sets] : {std::pair{1, &owner1}, {2, &owner2}}) {
    sets->setSets({0}, status);
    sets->setOwner(owner);
  }
  for (const tPool& pool : row().pools) {
    SCOPED_TRACE(testing::Message() << pool.name << " " << pool.number);
    const auto holdOne = [&](nQelRokkel100::iResourceIdentifier* part = nullptr) {
      return hold(pool.name, pool.number, part);
    };
    std::deque<nQelVarnel100::tMutableNumberIdentifier> anyCopy(pool.copies + 1);
    switch (pool.kind) {
      case tKind::kExclusive:
        ASSERT_EQ(holdOne(), kSuccess);
        EXPECT_TRUE(shownAsHeld());
        EXPECT_EQ(holdOne(), kResourceReserved);
        break;
      case tKind::kEEPROM:
        ASSERT_EQ(holdOne(), kSuccess);
        EXPECT_FALSE(shownAsHeld());
        EXPECT_EQ(holdOne(), kResourceReserved);
        break;
      case tKind::kUnreserved:
        for (int task = 0; task < 3; ++task) EXPECT_EQ(holdOne(), kSuccess) << task;
        EXPECT_FALSE(shownAsHeld());
        break;
      case tKind::kInterchangeable:
        for (u32 copy = 0; copy < pool.copies; ++copy) EXPECT_EQ(holdOne(), kSuccess) << copy;
        EXPECT_LT(holdOne(), 0) << "all copies are held";
        break;
      case tKind::kByNumber:
        EXPECT_EQ(holdOne(), kBadSelector);
        for (u32 copy = 0; copy < pool.copies; ++copy) {
          EXPECT_EQ(holdOne(&anyCopy[copy]), kSuccess) << copy;
          EXPECT_EQ(anyCopy[copy].getCurrentIndex(), static_cast<i32>(copy)) << "the first free one";
        }
        EXPECT_EQ(holdOne(&anyCopy[pool.copies]), kResourceReserved);
        break;
      case tKind::kOneForAll:
        ASSERT_EQ(holdOne(), kSuccess);
        EXPECT_LT(holdOne(), 0);
        break;
      case tKind::kBySet:
        EXPECT_EQ(holdOne(), kBadSelector);
        ASSERT_EQ(holdOne(&owner1), kSuccess);
        EXPECT_TRUE(shownAsHeld());
        EXPECT_EQ(holdOne(&owner1), kSuccess) << "the owner again";
        EXPECT_EQ(holdOne(&owner2), kResourceReserved);
        break;
      case tKind::kListed:
        EXPECT_EQ(holdOne(), kSuccess);
        break;
    }
    releaseHeld();
    nQelRokkel100::iResourceIdentifier* part = nullptr;
    if (pool.kind == tKind::kBySet) part = &owner2;
    if (pool.kind == tKind::kByNumber) part = &anyCopy[0];
    EXPECT_EQ(holdOne(part), kSuccess) << "free again";
    releaseHeld();
  }
  for (const auto& [name, reason] : row().absent) EXPECT_EQ(reservation(name), kResourceNotFound) << reason;
}

INSTANTIATE_TEST_SUITE_P(, PoolsOfEachFamily, testing::ValuesIn(kPoolRows), familyOf<tPoolRow>);

// ---- The windows that each family maps in the BAR

/// A register window, shown by an access of the open at `reg` within it.
struct tWindow {
  const char* name;
  u32 offset;
  u32 reg;
  model::tDirection direction = model::tDirection::kRead;
  u32 bits = 32;
};

/// A mapped-IO window that the resource library hands to user mode; one offset for each copy.
struct tMappedIO {
  const char* name;
  i32 number;
  std::vector<u32> offsets;
};

struct tWindowRow {
  tFamilyKey key;
  std::vector<tWindow> windows;
  std::vector<tMappedIO> mappedIO;
  /// Why a family has no register window of its own; the stream circuits are with the simulated devices' presets.
  const char* noWindows = nullptr;
};

void PrintTo(const tWindowRow& row, std::ostream* out) { *out << row.key.family; }

constexpr auto kWrite = model::tDirection::kWrite;

/// The endpoint is shown by its interrupt command, and the module window by the FPGA's version.
std::vector<tWindow> endpointAndModule(u32 offset) {
  return {{"endpoint", offset, 0x2204, kWrite}, {"module", offset, 0x04}};
}

/// An accessory's blocks, each shown by the read that posts its writes.
std::vector<tWindow> accessoryBlocks(u32 boardServices, u32 digitalInput, u32 digitalOutput) {
  return {{"board services", boardServices, 0x0C, model::tDirection::kRead, 8},
          {"digital input", digitalInput, 0x10},
          {"digital output", digitalOutput, 0x00}};
}

/// The DMA registers, and the stream circuits' windows under the number given.
std::vector<tMappedIO> streams(std::vector<u32> circuits, i32 number = 0) {
  return {{nQelKRX9R100::nResourceNames::kDMAMappedIO, 0, {0x4000}},
          {kSubsystemWithStreamCircuitMappedIO, number, std::move(circuits)}};
}

const tWindowRow kWindowRows[] = {
    {{"Brisa", "8562"},
     endpointAndModule(0x38000) + std::vector<tWindow>{{"module, its status register", 0x38000, 0x8B4}} +
         accessoryBlocks(0x38400, 0x38500, 0x38540),
     streams({0x3D000})},
    {{"Corvo", "8564"}, endpointAndModule(0x38000) + accessoryBlocks(0x38400, 0x38500, 0x38540), streams({0x3D000})},
    {{"Dunmar", "8512"}, endpointAndModule(0x38000), streams({0x3D000})},
    {{"Pradis", "8532"},
     endpointAndModule(0x38000) + std::vector<tWindow>{{"module, its channel table", 0x38000, 0x140, kWrite}},
     streams({0x3D000})},
    {{"Gorsk", "8546"}, endpointAndModule(0x38000), streams({0x3D000})},
    {{"Ilvar", "8541"},
     {},
     {{nQelKRX9R100::nResourceNames::kDMAMappedIO, 0, {0x4000}},
      {"AOMappedIO", 0, {0x34000}},
      {kSubsystemWithStreamCircuitMappedIO, 6, {0x31000}}},
     "its CPLD is reached through the configuration port"},
    {{"Quarro", "8698"}, {}, {}, "it has only the timing controller's blocks"},
    {{"PXIe_8535", "8535"},
     std::vector<tWindow>{{"endpoint", 0x40000, 0x2204, kWrite}, {"module", 0x40000, 0x08}} +
         accessoryBlocks(0x40800, 0x40820, 0x40850),
     streams({0x45000})},
    {{"Eskarel", "8529"}, endpointAndModule(0x38000) + accessoryBlocks(0x38C00, 0x38C20, 0x38C50), streams({0x3D000})},
    {{"Falun", "8671"}, endpointAndModule(0x20000), streams({0x25000, 0x27000}, 6)},
    {{"Jastro", "8673"}, endpointAndModule(0x20000), streams({0x25000, 0x27000})},
    {{"Kelvor", "8514"},
     endpointAndModule(0x20000) + accessoryBlocks(0x20080, 0x200A0, 0x200D0),
     streams({0x24000, 0x26000, 0x28000, 0x2A000})},
    {{"Lumbra", "8557"},
     endpointAndModule(0x20000) + accessoryBlocks(0x20060, 0x20080, 0x200B0),
     streams({0x24000, 0x26000, 0x28000, 0x2A000}) +
         std::vector<tMappedIO>{{kSubsystemWithStreamCircuitMappedIO, 33, {0x2C000}}}},
    {{"Morvik", "8553"},
     endpointAndModule(0x20000) + accessoryBlocks(0x20700, 0x20800, 0x20840),
     streams({0x24000, 0x26000})},
    {{"Orlan", "8684"},
     endpointAndModule(0x20000) + accessoryBlocks(0x202A0, 0x202C0, 0x202F0),
     streams({0x24000, 0x26000, 0x28000})},
    {{"PXIe_8676", "8676"},
     endpointAndModule(0x20000),
     streams({0x24000, 0x26000}) + std::vector<tMappedIO>{{kSubsystemWithStreamCircuitMappedIO, 6, {0x29000, 0x2B000}},
                                                          {kSubsystemWithStreamCircuitMappedIO, 5, {0x2C000}}}},
    {{"PXIe_NextGenVibrex", "0x3A71"}, endpointAndModule(0x20000), streams({0x24000, 0x26000})},
};

using WindowsOfEachFamily = tFamilyTable<tWindowRow>;

TEST_P(WindowsOfEachFamily, EachWindowLiesAtItsOffsetInTheBAR) {
  EXPECT_EQ(row().windows.empty(), row().noWindows != nullptr);
  board.clearRecord();
  ASSERT_EQ(open(), kSuccess);
  const model::tAccesses opened = board.accesses();
  for (const tWindow& window : row().windows) {
    EXPECT_THAT(opened, testing::Contains(
                            tAccessMatcher(window.direction, window.bits, window.offset + window.reg, std::nullopt)))
        << window.name << " at " << std::hex << window.offset;
  }
  const u64 bar = module.node().barAddress();
  for (const auto& [name, number, offsets] : row().mappedIO) {
    std::vector<u32> found;
    for (size_t copy = 0; copy < offsets.size(); ++copy) {
      ASSERT_EQ(hold(name, number), kSuccess) << name << " " << number;
      auto* const window = nQelLisk100::objectCast<nQelKRX9R100::iMappedIOResource>(heldPool);
      ASSERT_NE(window, nullptr);
      found.push_back(static_cast<u32>(hosted::recordOf(*window).address - bar));
    }
    EXPECT_EQ(found, offsets) << name << " " << number;
    releaseHeld();
  }
}

INSTANTIATE_TEST_SUITE_P(, WindowsOfEachFamily, testing::ValuesIn(kWindowRows), familyOf<tWindowRow>);

// ---- What a family leaves out once a load failure is recorded

/// How the row's load failure comes about: an FPGA too old for the driver, or, on a module without an FPGA to
/// check, a storage whose description is blank.
enum class tLoadFailure { kFPGATooOld, kBlankStorage };

struct tWrite {
  u32 offset;
  u32 value;
};

struct tLoadFailureRow {
  tFamilyKey key;
  tLoadFailure failure = tLoadFailure::kFPGATooOld;
  /// Whether the routing node is still made, and which of its routables are left out.
  bool routed = true;
  std::vector<u32> routablesLeftOut = {};
  /// Writes of the family's own open steps, which a healthy open makes and this one does not.
  std::vector<tWrite> skipped = {};
  /// The module's own PLL is left alone: control code 80 programs nothing, and a soft reset does not carry the
  /// setting over. A family that serves no code 80 says why.
  const char* withoutPLLCode = nullptr;
};

void PrintTo(const tLoadFailureRow& row, std::ostream* out) { *out << row.key.family; }

constexpr char kNoModulePLL[] = "its PLL is the timing controller's, which the resource library programs";

const tLoadFailureRow kLoadFailureRows[] = {
    {.key = {"Brisa", "8562"}, .withoutPLLCode = kNoModulePLL},
    {.key = {"Corvo", "8564"}, .withoutPLLCode = kNoModulePLL},
    {.key = {"Dunmar", "8512"}, .withoutPLLCode = kNoModulePLL},
    {.key = {"Pradis", "8532"}, .withoutPLLCode = kNoModulePLL},
    {.key = {"Gorsk", "8546"}, .routablesLeftOut = {1}, .withoutPLLCode = kNoModulePLL},
    {.key = {"Ilvar", "8541"}, .failure = tLoadFailure::kBlankStorage, .withoutPLLCode = kNoModulePLL},
    {.key = {"Quarro", "8698"},
     .failure = tLoadFailure::kBlankStorage,
     .routed = false,
     .withoutPLLCode = "it has no PLL and no routing"},
    {.key = {"PXIe_8535", "8535"}, .withoutPLLCode = "its on-board PLL takes its setting at every open"},
    {.key = {"Eskarel", "8529"}, .withoutPLLCode = "its driver leaves code 80 to the base, which refuses it"},
    // The calibration of the channels, the analog interface's channel mask and the channel-error enables.
    {.key = {"Falun", "8671"}, .skipped = {{0x20070, 3}, {0x20180, 3}, {0x20020, 0xFFFFFFFF}}},
    {.key = {"Jastro", "8673"}},
    {.key = {"Kelvor", "8514"}},
    {.key = {"Lumbra", "8557"}},
    {.key = {"Morvik", "8553"}},
    // The start-up writes: analog interface, channel errors, power-supply strobe, and each task manager's enables.
    {
        .key = {"Orlan", "8684"},
        .skipped =
            {{0x20100, 0x3C000000}, {0x20080, 0xFFFFFFFF}, {0x20060, 4}, {0x20A2C, 0x8000000}, {0x20B30, 0x8000000}},
    },
    {.key = {"PXIe_8676", "8676"}},
    {.key = {"PXIe_NextGenVibrex", "0x3A71"}},
};

void plantLoadFailure(tLoadFailure failure, model::tBoard& board) {
  if (failure == tLoadFailure::kFPGATooOld) {
    if (auto* common = board.find<model::tCommonBlock>()) {
      common->version = 0;
    } else {
      auto& identity = board.get<model::tRequiredRegisters>();
      identity.version = 0;
      identity.versionIncrement = 0;
    }
  } else if (auto* flash = board.find<model::tSPIFlash>()) {
    flash->store(0, model::tImage(0x100, model::kErased));
  } else {
    std::fill_n(board.get<model::tSerialEEPROM>().bytes.begin(), 0x100, model::kErased);
  }
}

using LoadFailureOfEachFamily = tFamilyTable<tLoadFailureRow>;

TEST_P(LoadFailureOfEachFamily, LeavesOutItsOwnStepsAndReportsTheFailureOnResetAndSelfTest) {
  constexpr u32 kSetting = 0x345;
  const u32 pllConfiguration = !row().withoutPLLCode ? board.get<model::tClocking>().base() + 0x08 : 0;
  const auto writes = [&] {
    std::set<std::pair<u32, u64>> made;
    for (const model::tAccess& access : board.writes()) made.emplace(access.offset, access.value);
    return made;
  };
  const auto routables = [&] {
    std::vector<bool> present;
    if (const auto* node = hosted::findRoutingNode(module.guid)) {
      for (const auto& routable : node->getRoutables()) present.push_back(routable.resource != nullptr);
    }
    return present;
  };
  ASSERT_EQ(open(), kSuccess);
  const auto healthy = writes();
  const std::vector<bool> healthyRoutables = routables();
  if (!row().withoutPLLCode) {
    ASSERT_EQ(codeOf(kConfigurePLL, packed(kSetting)), kSuccess);
    ASSERT_THAT(board.writesTo(pllConfiguration), testing::Contains(kSetting));
  }

  plantLoadFailure(row().failure, board);
  board.clearRecord();
  // The reset finds the failure in the open that it makes.
  const i32 reset = codeOf(kSoftReset);
  const i32 stored = codeOf(kGetLoadFailure);
  ASSERT_LT(stored, 0);
  EXPECT_EQ(reset, stored);
  if (!row().withoutPLLCode) {
    EXPECT_THAT(board.writesTo(pllConfiguration), testing::Not(testing::Contains(kSetting)))
        << "the setting is not carried over";
  }

  const auto failed = writes();
  for (const auto& [offset, value] : row().skipped) {
    EXPECT_EQ(healthy.count({offset, value}), 1u) << std::hex << offset;
    EXPECT_EQ(failed.count({offset, value}), 0u) << std::hex << offset;
  }
  std::vector<bool> expectedRoutables = row().routed ? healthyRoutables : std::vector<bool>{};
  for (const u32 index : row().routablesLeftOut) {
    ASSERT_LT(index, expectedRoutables.size());
    EXPECT_TRUE(expectedRoutables[index]);
    expectedRoutables[index] = false;
  }
  EXPECT_EQ(routables(), expectedRoutables);
  EXPECT_EQ(row().routed, !healthyRoutables.empty());

  board.clearRecord();
  EXPECT_EQ(codeOf(kSelfTest), stored);
  EXPECT_THAT(board.writes(), testing::IsEmpty()) << "the self-test stops before the hardware";
  if (!row().withoutPLLCode) {
    EXPECT_EQ(codeOf(kConfigurePLL, packed(kSetting)), kSuccess);
    EXPECT_THAT(board.writes({pllConfiguration - 0x08, 0x10}), testing::IsEmpty());
  } else {
    EXPECT_EQ(codeOf(kConfigurePLL, packed(kSetting)), kNotSupported) << row().withoutPLLCode;
  }
}

INSTANTIATE_TEST_SUITE_P(, LoadFailureOfEachFamily, testing::ValuesIn(kLoadFailureRows), familyOf<tLoadFailureRow>);

// ---- Which families look at whether their module's FPGA has loaded

struct tConfigurationRow {
  tFamilyKey key;
  /// Why an open does not read the configuration pins.
  const char* unchecked = nullptr;
};

void PrintTo(const tConfigurationRow& row, std::ostream* out) { *out << row.key.family; }

constexpr char kNoFPGA[] = "the module has no FPGA of its own";

const tConfigurationRow kConfigurationRows[] = {
    {{"Brisa", "8562"}},
    {{"Corvo", "8564"}},
    {{"Dunmar", "8512"}},
    {{"Pradis", "8532"}},
    {{"Gorsk", "8546"}},
    {{"Ilvar", "8541"}, kNoFPGA},
    {{"Quarro", "8698"}, kNoFPGA},
    {{"PXIe_8535", "8535"}},
    {{"Eskarel", "8529"}},
    {{"Falun", "8671"}},
    {{"Jastro", "8673"}},
    {{"Kelvor", "8514"}},
    {{"Lumbra", "8557"}},
    {{"Morvik", "8553"}},
    {{"Orlan", "8684"}},
    {{"PXIe_8676", "8676"}},
    {{"PXIe_NextGenVibrex", "0x3A71"}},
};

using ConfigurationOfEachFamily = tFamilyTable<tConfigurationRow>;

// Bit 5 of bridge register 0x448 is clear while the module's FPGA has not loaded. The open still succeeds; a module
// with an FPGA is then a load failure, and one without has nothing to wait for.
TEST_P(ConfigurationOfEachFamily, AnFPGAThatHasNotLoadedFailsOnlyAModuleThatHasOne) {
  board.get<model::tFPGAConfigurationEngine>().configured = false;
  ASSERT_EQ(open(), kSuccess);
  if (row().unchecked) {
    EXPECT_EQ(codeOf(kGetLoadFailure), kSuccess) << row().unchecked;
    EXPECT_EQ(reservation("tEEPROM"), kSuccess) << row().unchecked;
  } else {
    EXPECT_THAT(control(kGetLoadFailure), FailsAt(kFPGANotConfigured, "tDriverLoadFailureResourcePool", 89));
    EXPECT_EQ(reservation("tEEPROM"), kFPGANotConfigured);
  }
}

INSTANTIATE_TEST_SUITE_P(, ConfigurationOfEachFamily, testing::ValuesIn(kConfigurationRows),
                         familyOf<tConfigurationRow>);

// ---- What each reset keeps and what it clears

/// What the module's own PLL is after a reset.
enum class tPLLOverReset {
  kNone,         // the timing controller's PLL is the resource library's
  kSettingKept,  // a soft reset programs the setting of code 80 again, a reset with reboot does not
  kOpenSetting,  // every open programs the PLL with 0x8D8; code 80 is not the family's
};

struct tResetRow {
  tFamilyKey key;
  tPLLOverReset pll = tPLLOverReset::kNone;
  /// Where a reset with reboot of a device that code 67 marked failed is refused, keeping the mark; none clears it.
  std::optional<std::tuple<i32, const char*, u32>> rebootRefused = std::nullopt;
  /// The output register of the lines that every open puts back, and what a soft reset writes there.
  std::optional<u32> lines = std::nullopt;
  std::vector<u64> linesWritten = {0, 0x40000000, 0};
  const char* withoutLines = nullptr;
};

void PrintTo(const tResetRow& row, std::ostream* out) { *out << row.key.family; }

// The families with an accessory pulse its control line at every open.
const tResetRow kResetRows[] = {
    {.key = {"Brisa", "8562"}, .lines = 0x38544},
    {.key = {"Corvo", "8564"}, .lines = 0x38544},
    {.key = {"Dunmar", "8512"}, .lines = 0x204B0},
    {.key = {"Pradis", "8532"}, .lines = 0x204B0},
    {.key = {"Gorsk", "8546"}, .lines = 0x204B0},
    {.key = {"Ilvar", "8541"}, .rebootRefused = {{kNotSupported, "tIlvarDriver", 354}}, .lines = 0x204B0},
    // Both amplifiers are switched off again, whatever code 74 had switched on.
    {.key = {"Quarro", "8698"},
     .rebootRefused = {{kNotSupported, "tQuarroDriver", 483}},
     .lines = 0x204B0,
     .linesWritten = {3}},
    {.key = {"PXIe_8535", "8535"},
     .pll = tPLLOverReset::kOpenSetting,
     .rebootRefused = {{-52002, "tPXIe_8535Driver", 379}},
     .lines = 0x40854},
    {.key = {"Eskarel", "8529"}, .pll = tPLLOverReset::kOpenSetting, .lines = 0x38C54},
    {.key = {"Falun", "8671"}, .pll = tPLLOverReset::kSettingKept, .withoutLines = "it has no accessory"},
    {.key = {"Jastro", "8673"}, .pll = tPLLOverReset::kSettingKept, .withoutLines = "it has no accessory"},
    {.key = {"Kelvor", "8514"}, .pll = tPLLOverReset::kSettingKept, .lines = 0x200D4},
    {.key = {"Lumbra", "8557"}, .pll = tPLLOverReset::kSettingKept, .lines = 0x200B4},
    {.key = {"Morvik", "8553"}, .pll = tPLLOverReset::kSettingKept, .lines = 0x20844},
    {.key = {"Orlan", "8684"}, .pll = tPLLOverReset::kSettingKept, .lines = 0x202F4},
    {.key = {"PXIe_8676", "8676"}, .pll = tPLLOverReset::kSettingKept, .withoutLines = "it has no accessory"},
    {.key = {"PXIe_NextGenVibrex", "0x3A71"},
     .pll = tPLLOverReset::kSettingKept,
     .withoutLines = "it has no accessory"},
};

using ResetsOfEachFamily = tFamilyTable<tResetRow>;

TEST_P(ResetsOfEachFamily, KeepsOrClearsThePLLTheFailedMarkAndTheLines) {
  constexpr u32 kSetting = 0x345;
  constexpr u32 kOpenSetting = 0x8D8;
  constexpr u32 kAmplifierLines = 74;
  EXPECT_EQ(row().lines.has_value(), row().withoutLines == nullptr);
  ASSERT_EQ(open(), kSuccess);
  const u32 pllSetting = row().pll == tPLLOverReset::kNone ? 0 : board.get<model::tClocking>().base() + 0x08;
  // Runs a reset, and checks what it leaves programmed in the PLL and in the lines; answers whether it was made.
  const auto reset = [&](u32 code) {
    board.clearRecord();
    if (code == kResetWithReboot && row().rebootRefused) {
      const auto& [refusal, file, line] = *row().rebootRefused;
      EXPECT_THAT(control(code), FailsAt(refusal, file, line));
      EXPECT_THAT(board.writes(), testing::IsEmpty()) << "nothing is closed";
      return false;
    }
    EXPECT_EQ(codeOf(code), kSuccess) << code;
    const std::vector<u64> programmed = board.writesTo(pllSetting);
    if (row().pll == tPLLOverReset::kSettingKept) {
      EXPECT_EQ(std::ranges::count(programmed, kSetting), code == kSoftReset ? 1 : 0) << code;
    } else if (row().pll == tPLLOverReset::kOpenSetting) {
      EXPECT_THAT(programmed, testing::Contains(kOpenSetting)) << code;
    }
    if (row().lines) {
      EXPECT_THAT(board.writesTo(*row().lines), testing::ElementsAreArray(row().linesWritten)) << code;
    }
    return true;
  };
  for (const u32 code : {kSoftReset, kResetWithReboot}) {
    if (row().pll == tPLLOverReset::kSettingKept) {
      ASSERT_EQ(codeOf(kConfigurePLL, packed(kSetting)), kSuccess);
    }
    if (row().key.family == std::string_view("Quarro")) {
      ASSERT_EQ(codeOf(kAmplifierLines, packed(1u, 0u), sizeof(u32)), kSuccess);  // amplifier 0 on
    }
    reset(code);
  }

  ASSERT_EQ(codeOf(kMarkFailed), kSuccess);
  EXPECT_THAT(control(kSoftReset), FailsAt(kDeviceFailed, "tPXIe_VXDriver", 457)) << "the mark stays over it";
  if (reset(kResetWithReboot)) {
    EXPECT_EQ(codeOf(kSelfTest), kSuccess) << "the mark is cleared";
  } else {
    EXPECT_THAT(control(kSelfTest), FailsAt(kDeviceFailed, "tPXIe_VXDriver", 457)) << "the mark is kept";
  }
}

INSTANTIATE_TEST_SUITE_P(, ResetsOfEachFamily, testing::ValuesIn(kResetRows), familyOf<tResetRow>);

// ---- The handlers that each family adds to the interrupt proxy

/// An event that the board raises in one of its status words, and how the handler that takes it shows that it did.
struct tEvent {
  std::function<model::tInterruptSources&(model::tBoard&)> sources;
  std::function<u32(model::tBoard&)> bits;
  /// The block that the handler reads when it takes the event. Without one, it acknowledges or disables the event.
  std::function<model::tWindow(model::tBoard&)> reads = nullptr;
};

/// A handler, the byte offset at which the family adds it, and an event that it takes: in the word at that offset, or
/// in a word as many words further on as it reads past its own.
struct tHandler {
  const char* what;
  u32 offset;
  tEvent event;
  u32 wordsOn = 0;
};

struct tLeftOut {
  const char* what;
  const char* reason;
  tEvent event;
};

struct tInterruptRow {
  tFamilyKey key;
  std::vector<tHandler> handlers;
  std::vector<tLeftOut> leftOut = {};
};

void PrintTo(const tInterruptRow& row, std::ostream* out) { *out << row.key.family; }

template <class tDevice>
tEvent eventOf(u32 bits, u32 n = 0) {
  return {[n](model::tBoard& board) -> model::tInterruptSources& { return board.get<tDevice>(n).interrupts; },
          [bits](model::tBoard&) { return bits; }};
}

/// The event of a block that knows its own bit.
template <class tDevice>
tEvent ownEventOf(u32 n = 0) {
  return {[n](model::tBoard& board) -> model::tInterruptSources& { return board.get<tDevice>(n).interrupts; },
          [n](model::tBoard& board) { return board.get<tDevice>(n).interrupt(); }};
}

/// The same for a module-wide block whose handler reads it.
template <class tDevice>
tEvent readEventOf() {
  return {[](model::tBoard& board) -> model::tInterruptSources& { return board.get<tDevice>().interrupts; },
          [](model::tBoard& board) { return board.get<tDevice>().interrupt(); },
          [](model::tBoard& board) {
            return model::tWindow{board.get<tDevice>().base(), 0x10};
          }};
}

const tEvent kScanFifoOverflow = eventOf<model::tScanFifo>(model::tScanFifo::kOverflow);
const tEvent kScanCommandDone = eventOf<model::tChannelInterface>(model::tChannelInterface::kCommandOneDone);
const tEvent kAccessoryChange = eventOf<model::tAccessoryPort>(1u << 0);
const tEvent kPLLFault = readEventOf<model::tClocking>();
const tEvent kTemperatureAlarm = readEventOf<model::tTemperatureSensors>();
const tEvent kTEDSDone = ownEventOf<model::tResamplingTEDSEngine>();

/// Engine n's FIFO adapter, channel primitive and dispatcher: the adapter is added at the module-wide word and reads
/// its engine's word too; the other two are added at their engine's word, `offset`.
std::vector<tHandler> engine(u32 n, u32 offset, u32 channelsOffset) {
  using model::tTaskManager;
  return {{"FIFO adapter", 0, eventOf<tTaskManager>(tTaskManager::kFifoError, n), offset / 2},
          {"channel primitive", channelsOffset, eventOf<tTaskManager>(tTaskManager::kCommit, n),
           (offset - channelsOffset) / 2},
          {"dispatcher", offset, eventOf<tTaskManager>(tTaskManager::kCountDone, n)}};
}
std::vector<tHandler> engines(u32 count) {
  std::vector<tHandler> handlers;
  for (u32 n = 0; n < count; ++n) handlers = handlers + engine(n, 2 + 2 * n, 2 + 2 * n);
  return handlers;
}

const tHandler kScanning[] = {{"FIFO adapter", 24, kScanFifoOverflow}, {"channel interface", 24, kScanCommandDone}};
const tHandler kModulePLL = {"PLL", 0, kPLLFault};
const tHandler kSensor = {"temperature sensor", 0, kTemperatureAlarm};
const tHandler kTEDS = {"TEDS helper", 0, kTEDSDone};
const tHandler kChangeDetection = {"accessory change detection", 0, kAccessoryChange};
const tLeftOut kSensorLeftOut = {"temperature sensor", "the family leaves its interrupt unregistered",
                                 kTemperatureAlarm};

const tInterruptRow kInterruptRows[] = {
    {{"Brisa", "8562"}, {kScanning[0], kScanning[1], {"accessory change detection", 24, kAccessoryChange}}},
    {{"Corvo", "8564"}, {kScanning[0], kScanning[1], {"accessory change detection", 24, kAccessoryChange}}},
    {{"Dunmar", "8512"}, {kScanning[0], kScanning[1], {"accessory change detection", 12, kAccessoryChange}}},
    {{"Pradis", "8532"}, {kScanning[0], kScanning[1], {"accessory change detection", 12, kAccessoryChange}}},
    {{"Gorsk", "8546"},
     {{"timing-engine dispatcher", 26, eventOf<model::tGorskTimingEngine>(model::tGorskTimingEngine::kOverrun)},
      kScanning[0],
      kScanning[1],
      {"accessory change detection", 12, kAccessoryChange}}},
    {{"Ilvar", "8541"}, {{"accessory change detection", 12, kAccessoryChange}}},
    {{"Quarro", "8698"}, {{"change detection of the amplifiers' lines", 12, kAccessoryChange}}},
    {{"PXIe_8535", "8535"},
     {{"FIFO adapter", 24, eventOf<model::t8535Engine>(model::t8535Engine::kFifoError)}, {"PLL", 24, kPLLFault}},
     {{"accessory change detection", "it watches its accessory neither by interrupt nor on the checking thread",
       kAccessoryChange}}},
    {{"Eskarel", "8529"},
     {{"PLL", 24, kPLLFault},
      {"FIFO adapter", 24, eventOf<model::tEskarelEngine>(model::tEskarelEngine::kFifoError)},
      {"channel primitive", 24, eventOf<model::tEskarelEngine>(model::tEskarelEngine::kOverrun)},
      {"accessory change detection", 24, kAccessoryChange}},
     {kSensorLeftOut}},
    {{"Falun", "8671"}, std::vector{kModulePLL} + engines(2), {kSensorLeftOut}},
    {{"Jastro", "8673"}, std::vector{kSensor, kTEDS, kModulePLL} + engines(2)},
    {{"Kelvor", "8514"}, std::vector{kModulePLL} + engines(4) + std::vector{kChangeDetection}, {kSensorLeftOut}},
    {{"Lumbra", "8557"},
     std::vector{kModulePLL} + engines(4) +
         std::vector<tHandler>{{"raw stream", 10, eventOf<model::tRawStream>(model::tRawStream::kOverflow)},
                               kChangeDetection},
     {kSensorLeftOut}},
    {{"Morvik", "8553"}, std::vector{kTEDS, kModulePLL} + engines(2) + std::vector{kChangeDetection}, {kSensorLeftOut}},
    {{"Orlan", "8684"},
     std::vector{kSensor, kTEDS, kModulePLL} + engines(3) +
         std::vector<tHandler>{{"timing engine 0", 0, ownEventOf<model::tOrlanModeControl>(0)},
                               {"timing engine 1", 0, ownEventOf<model::tOrlanModeControl>(1)},
                               {"timing engine 2", 0, ownEventOf<model::tOrlanModeControl>(2)},
                               kChangeDetection}},
    // The output engines' channel primitives are both added at the first output engine's word.
    {{"PXIe_8676", "8676"},
     std::vector{kSensor, kTEDS, kModulePLL} + engines(2) + engine(2, 6, 6) + engine(3, 8, 6) +
         std::vector<tHandler>{{"raw-data stream", 0, eventOf<model::tRawStream>(model::tRawStream::kOverflow)}}},
    // On the board of the 8676, whose output engines and raw-data stream it leaves alone.
    {{"PXIe_NextGenVibrex", "0x3A71"},
     std::vector{kSensor, kTEDS, kModulePLL} + engines(2),
     {{"raw-data stream", "it has input engines only", eventOf<model::tRawStream>(model::tRawStream::kOverflow)},
      {"output engine's dispatcher", "it has input engines only",
       eventOf<model::tTaskManager>(model::tTaskManager::kCountDone, 2)},
      {"output engine's channel primitive", "it has input engines only",
       eventOf<model::tTaskManager>(model::tTaskManager::kCommit, 2)}}},
};

using InterruptsOfEachFamily = tFamilyTable<tInterruptRow>;

TEST_P(InterruptsOfEachFamily, EachHandlerTakesTheEventsAtItsOffsetAndNoneTakesWhatIsLeftOut) {
  ASSERT_EQ(open(), kSuccess);
  // Raises the event once, enabled whether or not the driver has enabled it yet, and answers whether it was taken.
  const auto taken = [&](const tEvent& event) {
    model::tInterruptSources& sources = event.sources(board);
    const u32 bits = event.bits(board);
    const u32 enabled = sources.enabled();
    board.clearRecord();
    sources.enable(bits);
    sources.raise(bits);
    hosted::settle();
    bool took = (sources.statusWord() & bits) != bits;
    if (event.reads) {
      const model::tWindow block = event.reads(board);
      took = std::ranges::any_of(board.accessesFrom(hosted::tContext::kInterrupt), [&](const model::tAccess& access) {
        return access.offset >= block.base && access.offset < block.base + block.size;
      });
    }
    sources.acknowledge(bits);
    sources.disable(bits & ~enabled);
    return took;
  };
  for (const tHandler& handler : row().handlers) {
    SCOPED_TRACE(testing::Message() << handler.what << " at " << handler.offset);
    EXPECT_EQ(handler.event.sources(board).blockOffset(), handler.offset + 2 * handler.wordsOn)
        << "where the board puts the event";
    EXPECT_TRUE(taken(handler.event));
  }
  for (const auto& [what, reason, event] : row().leftOut) EXPECT_FALSE(taken(event)) << what << ": " << reason;
}

INSTANTIATE_TEST_SUITE_P(, InterruptsOfEachFamily, testing::ValuesIn(kInterruptRows), familyOf<tInterruptRow>);

// ---- The storage that a failed device can still repair

/// What holds the module's storage: a flash, which is write-protected while idle, and whose part for the resampling
/// families alone erases the whole 64 KB blocks of a range; or the timing controller's serial EEPROM, whose port is
/// released while idle and which has nothing to erase.
enum class tStore { kFlash, kErasingFlash, kSerialEEPROM };

struct tStorageRow {
  tFamilyKey key;
  tLoadFailure failure = tLoadFailure::kFPGATooOld;
  tStore store = tStore::kFlash;
};

void PrintTo(const tStorageRow& row, std::ostream* out) { *out << row.key.family; }

const tStorageRow kStorageRows[] = {
    {{"Brisa", "8562"}},
    {{"Corvo", "8564"}},
    {{"Dunmar", "8512"}},
    {{"Pradis", "8532"}},
    {{"Gorsk", "8546"}},
    {{"Ilvar", "8541"}, tLoadFailure::kBlankStorage},
    {{"Quarro", "8698"}, tLoadFailure::kBlankStorage, tStore::kSerialEEPROM},
    {{"PXIe_8535", "8535"}},
    {{"Eskarel", "8529"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
    {{"Falun", "8671"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
    {{"Jastro", "8673"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
    {{"Kelvor", "8514"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
    {{"Lumbra", "8557"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
    {{"Morvik", "8553"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
    {{"Orlan", "8684"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
    {{"PXIe_8676", "8676"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
    {{"PXIe_NextGenVibrex", "0x3A71"}, tLoadFailure::kFPGATooOld, tStore::kErasingFlash},
};

using StorageRepairOfEachFamily = tFamilyTable<tStorageRow>;

// Each code puts its storage back to idle with a status of its own, also when the operation failed: the flash is
// write-protected again, and the EEPROM's window goes back to page 0 as often as it was opened.
TEST_P(StorageRepairOfEachFamily, AFailedWriteStillEndsIdleAndAnEraseIsTheStoresOwn) {
  constexpr u32 kWindowControl = 0xC0;
  constexpr u32 kWindowPage = 0xE0;
  const bool flash = row().store != tStore::kSerialEEPROM;
  plantLoadFailure(row().failure, board);
  ASSERT_EQ(open(), kSuccess);
  ASSERT_LT(codeOf(kGetLoadFailure), 0);
  const auto endsIdle = [&](u32 code, const tBytes& in, size_t outSize = 0) {
    board.clearRecord();
    const i32 outcome = codeOf(code, in, outSize);
    if (flash) {
      EXPECT_TRUE(board.get<model::tSPIFlash>().isProtected()) << code;
    } else {
      EXPECT_EQ(board.writesTo(kWindowPage).size(), board.writesTo(kWindowControl).size()) << code;
    }
    return outcome;
  };
  const auto stored = [&](u32 address) {
    return flash ? board.get<model::tSPIFlash>().contents(address, 4)
                 : model::tImage(&board.get<model::tSerialEEPROM>().bytes[address],
                                 &board.get<model::tSerialEEPROM>().bytes[address + 4]);
  };
  const tBytes data = packed(0x12345678u);

  // Past the end of either store.
  EXPECT_LT(endsIdle(kWriteStorage, packed(flash ? 0xFFFFFFF0u : 0x7FEu, 4u) + data), 0) << "a failed write";
  EXPECT_EQ(endsIdle(kWriteStorage, packed(0x180u, 4u) + data), kSuccess);
  EXPECT_EQ(endsIdle(kReadStorage, packed(0x180u, 4u), 4), kSuccess);
  EXPECT_EQ(reply, data);
  // From the first sector of block 0 on for 64 KB: block 0 alone lies wholly in it.
  const model::tImage written = stored(0x180);
  EXPECT_EQ(endsIdle(kEraseStorage, packed(0x180u, 0x10000u)), kSuccess);
  EXPECT_EQ(stored(0x180), row().store == tStore::kErasingFlash ? tBytes(4, model::kErased) : written);
}

INSTANTIATE_TEST_SUITE_P(, StorageRepairOfEachFamily, testing::ValuesIn(kStorageRows), familyOf<tStorageRow>);

// ---- The accessory sets that code 70 publishes

/// Puts on the module's connector the accessory that a family's set talks to.
using tPlug = void (*)(model::tAccessoryPort& port);

void plugAny(model::tAccessoryPort& port) { port.plug(); }
template <class tAccessory>
void plugA(model::tAccessoryPort& port) {
  port.plug<tAccessory>();
}

struct tAccessorySetRow {
  tFamilyKey key;
  std::vector<tPool> pools;
  /// Why codes 70 and 71 publish nothing on the family.
  const char* none = nullptr;
  tPlug plug = plugAny;
};

void PrintTo(const tAccessorySetRow& row, std::ostream* out) { *out << row.key.family; }

const tPool kCalAccessory = {"PXIe_VX_CalAccessory"};
const tPool kSharedCalAccessory = {"PXIe_VX_CalAccessory", 0, kUnreserved};
const tPool kAccessoryLEDs = {"PXIe_VX_AccessoryLED", 0, kUnreserved};
constexpr const char* kNoSet = "its codes 70 and 71 do nothing";

const tAccessorySetRow kAccessorySetRows[] = {
    {{"Brisa", "8562"}, {kCalAccessory}},
    {{"Corvo", "8564"}, {}, kNoSet},
    {{"Dunmar", "8512"}, {}, kNoSet},
    {{"Pradis", "8532"}, {}, kNoSet},
    {{"Gorsk", "8546"}, {kAccessoryLEDs}},
    {{"Ilvar", "8541"}, {}, kNoSet},
    {{"Quarro", "8698"}, {}, kNoSet},
    {{"PXIe_8535", "8535"}, {}, kNoSet},
    {{"Eskarel", "8529"}, {kCalAccessory}},
    {{"Falun", "8671"}, {}, kNoSet},
    {{"Jastro", "8673"}, {}, kNoSet},
    {{"Kelvor", "8514"}, {kSharedCalAccessory, kAccessoryLEDs}, nullptr, plugA<model::tHemlaAccessory>},
    {{"Lumbra", "8557"}, {}, kNoSet},
    {{"Morvik", "8553"}, {kSharedCalAccessory, kAccessoryLEDs}, nullptr, plugA<model::tMorvikAccessory>},
    {{"Orlan", "8684"}, {}, kNoSet},
    {{"PXIe_8676", "8676"}, {}, kNoSet},
    {{"PXIe_NextGenVibrex", "0x3A71"}, {}, kNoSet},
};

using AccessorySetsOfEachFamily = tFamilyTable<tAccessorySetRow>;

// With a live accessory on the connector, code 70 publishes the set's pools, each reserved as its kind allows, and
// code 71 takes them away again.
TEST_P(AccessorySetsOfEachFamily, EachPoolOfTheSetIsReservedAsItsKindAllows) {
  EXPECT_EQ(row().pools.empty(), row().none != nullptr);
  ASSERT_EQ(open(), kSuccess);
  if (auto* port = board.find<model::tAccessoryPort>()) row().plug(*port);
  hosted::advance(2s);
  ASSERT_EQ(codeOf(kPublishAccessory), kSuccess);
  for (const tPool& pool : row().pools) {
    SCOPED_TRACE(pool.name);
    if (pool.kind == tKind::kUnreserved) {
      for (int task = 0; task < 3; ++task) EXPECT_EQ(hold(pool.name), kSuccess) << task;
    } else {
      ASSERT_EQ(hold(pool.name), kSuccess);
      EXPECT_EQ(hold(pool.name), kResourceReserved);
    }
    releaseHeld();
  }
  for (const char* name : {kCalAccessory.name, kAccessoryLEDs.name}) {
    const auto isNamed = [&](const tPool& pool) { return std::string_view(pool.name) == name; };
    if (std::ranges::none_of(row().pools, isNamed)) {
      EXPECT_EQ(reservation(name), kResourceNotFound) << name << ": " << (row().none ? row().none : "");
    }
  }
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  for (const tPool& pool : row().pools) EXPECT_EQ(reservation(pool.name), kResourceNotFound) << pool.name;
}

INSTANTIATE_TEST_SUITE_P(, AccessorySetsOfEachFamily, testing::ValuesIn(kAccessorySetRows), familyOf<tAccessorySetRow>);

// Every table has a row for each family, in one order.
TEST(TablesOfTheFamilies, NameEveryFamilyOnce) {
  std::set<std::string> families;
  for (const tDeviceCaps* caps : supportedModels()) families.insert(familyNameOf(*caps));
  ASSERT_EQ(families.size(), kFamilyCount);
  for (const std::vector<std::string>& order :
       {familiesOf(kPoolRows), familiesOf(kWindowRows), familiesOf(kLoadFailureRows), familiesOf(kResetRows),
        familiesOf(kInterruptRows), familiesOf(kStorageRows), familiesOf(kAccessorySetRows),
        familiesOf(kConfigurationRows)}) {
    EXPECT_EQ(std::set(order.begin(), order.end()), families);
    EXPECT_EQ(order, familiesOf(kPoolRows));
  }
}

}  // namespace
}  // namespace host
