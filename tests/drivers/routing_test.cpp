/*
 * Checks how a device's routing node is registered and removed, how the inflated topography and
 * component table of a family are shared by reference count, and which data each family hands to
 * the decompressor. liveDecompressions() is the common witness: an entry appears with the first
 * reference and goes with the last, so each test balances its build() with remove() and its
 * acquire with release. The later tests open whole devices and compare their nodes with a table
 * per model, and the last one turns terminal-set names into mask bits.
 */
#include "platform/hosted/routing/routing.h"
#include "platform/hosted/hrt/sync.h"
#include "primitives/routing/routable.h"

#include <gmock/gmock.h>

#include "drivers/routing/device_node.h"
#include "drivers/routing/shared_inflation.h"
#include "tests/support/device_fixture.h"
#include "tests/support/module_fixture.h"

namespace nQelVarnel100 {
namespace {

using hosted::liveDecompressions;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using enum tRoutingFamily;

// A routing target that accepts everything and does nothing; the tests look at the nodes, not at
// registers.
class tIdleRoutable final : public tRoutable {
  void route(u32, u32, tStatus2&) override {}
  u32 readRegister(tStatus2&) override { return 0; }
};

class Routing : public tModuleFixture {
 protected:
  // The routable is static so that it outlives the nodes that are built with it, and a single one
  // fills the place of every layout record. The vector around it ends with this call. The status
  // is returned whole, so a caller can check success or the exact code.
  static tStatus2 build(tRoutingFamily family, const tGUID& device) {
    static tIdleRoutable routable;
    const std::vector<iRoutableResource*> routables(routingDataOf(family).layout.records.size(), &routable);
    tStatus2 status;
    createRoutingDeviceNode(family, nullptr, device, routables, 0x3F, status);
    return status;
  }

  // Gives kSuccess only if there was a node to remove; a second call for the same device yields
  // kDeviceNotRoutedWarning.
  static i32 remove(tRoutingFamily family, const tGUID& device) {
    tStatus2 status;
    removeRoutingDeviceNode(family, device, status);
    return status.getCode();
  }

  const tGUID first{1, 0, 0, 0};
  const tGUID second{2, 0, 0, 0};
};

TEST_F(Routing, EveryFamilysNodeNamesItsOwnTopography) {
  // The records that the slices cover, in the order of the families.
  constexpr size_t kRecords[] = {110, 110, 92, 110, 40, 79, 102, 40, 56, 56, 110, 56, 40, 40, 48, 92};
  // The enum's value is the index into kRecords, so a new family needs its number at the matching
  // place there.
  for (size_t n = 0; n < kRoutingFamilyCount; ++n) {
    const auto family = static_cast<tRoutingFamily>(n);
    ASSERT_TRUE(build(family, first).isSuccess());
    const tRoutingDeviceNode& node = *hosted::findRoutingNode(first);
    SCOPED_TRACE(node.getDescription().topographyClassName);
    const auto routables = node.getRoutables();
    const bool onController = routables.size() == 7;
    // The distance from the start of the first slice to the end of the last one. This works only
    // because all slices of a family lie in one table.
    EXPECT_EQ(std::to_address(routables.back().components.end()) - routables.front().components.data(), kRecords[n]);
    EXPECT_EQ(routables.back().lastWord, onController);
    // build() passes no null among its routables, so a null resource is the node's own doing, and
    // it goes with a first slice of exactly two components.
    EXPECT_EQ(routables.front().resource == nullptr, routables.front().components.size() == 2);
    // build() passes 0x3F for every family, but only nodes with seven routables carry it; the
    // others get all bits.
    EXPECT_EQ(node.getDescription().terminalSetsMask, onController ? 0x3F : 0xFFFFFFFF);
    EXPECT_EQ(node.getDescription().generatorVersion.word, 0x01004012);

    i32 status = kSuccess;
    const auto topography = create<iReferenceCountingTopography>(node.getDescription().topographyClassName);
    topography->acquire(status);
    // back() is the topography, because build() had the component table inflated earlier.
    // Comparing addresses shows that the family's own array is passed on, not a copy with equal
    // text.
    EXPECT_EQ(liveDecompressions().back().terminalSetNames.data(), routingDataOf(family).terminalSets.data());
    EXPECT_EQ(liveDecompressions().back().inflatedLength, routingDataOf(family).topography.inflatedLength);
    topography->release(status);
    // The next round builds for the same device, which would fail with kResourceReserved if this
    // node stayed.
    EXPECT_EQ(remove(family, first), kSuccess);
    EXPECT_THAT(liveDecompressions(), IsEmpty());
  }
}

TEST_F(Routing, ATopographyIsSharedWithinItsFamilyOnly) {
  const auto brisa = create<iReferenceCountingTopography>("nBrisa::tTopography");
  const auto corvo = create<iReferenceCountingTopography>("nCorvo::tTopography");
  i32 status = kSuccess;
  const tInstance<iReferenceCountingTopography> clone(objectCast<iReferenceCountingTopography>(brisa->clone(status)));
  brisa->acquire(status);
  clone->acquire(status);
  EXPECT_THAT(liveDecompressions(), SizeIs(1));
  // Corvo's data has the same lengths as Brisa's, yet Brisa's inflation must not show through it.
  EXPECT_EQ(corvo->getTopographyInformation(), nullptr);

  brisa->release(status);
  // The clone's own reference keeps the inflation alive after the original has released.
  EXPECT_NE(clone->getTopographyInformation(), nullptr);
  clone->release(status);
  EXPECT_THAT(liveDecompressions(), IsEmpty());

  hosted::failAllocation(1);
  brisa->acquire(status);
  // The exchange also puts `status` back to kSuccess for the next acquire. That one must inflate,
  // so the failed attempt may not have been counted as a reference.
  EXPECT_EQ(std::exchange(status, kSuccess), kMemoryFull);
  // This reference is left for the unload to free.
  brisa->acquire(status);
  EXPECT_NE(brisa->getTopographyInformation(), nullptr);
}

// A release that holds no reference does not take the count below zero, so the next acquire still inflates.
TEST_F(Routing, AReleaseWithoutAReferenceLeavesTheNextAcquireItsInflation) {
  const auto topography = create<iReferenceCountingTopography>("nDunmar::tTopography");
  i32 status = kSuccess;
  topography->release(status);
  topography->acquire(status);
  EXPECT_EQ(status, kSuccess);
  EXPECT_THAT(liveDecompressions(), SizeIs(1));
  EXPECT_NE(topography->getTopographyInformation(), nullptr);
  topography->release(status);
  EXPECT_THAT(liveDecompressions(), IsEmpty());
}

TEST_F(Routing, NodesShareOneComponentTableAndAFailedBuildHoldsNone) {
  build(kKelvor, first);
  build(kKelvor, second);
  // The refused duplicate must give back what it took, or the table would outlive the removal of
  // both nodes below.
  EXPECT_EQ(build(kKelvor, second).getCode(), kResourceReserved);
  remove(kKelvor, first);
  // Removing an absent node must not release a reference either: the table is still held by
  // `second`, hence the one live entry.
  EXPECT_EQ(remove(kKelvor, first), kDeviceNotRoutedWarning);
  EXPECT_THAT(liveDecompressions(), SizeIs(1));
  remove(kKelvor, second);
  EXPECT_THAT(liveDecompressions(), IsEmpty());

  // A build that could not take the table's lock gives back no reference of another node's.
  build(kKelvor, first);
  hosted::failAcquisition(1, kSystemFault);
  EXPECT_EQ(build(kKelvor, second).getCode(), kSystemFault);
  // With only `first` holding the table, one release too many would have emptied the list here,
  // and one too few would show after the removal below.
  EXPECT_THAT(liveDecompressions(), SizeIs(1));
  remove(kKelvor, first);
  EXPECT_THAT(liveDecompressions(), IsEmpty());

  // Whichever allocation fails, there must be a node to remove exactly when the build succeeded.
  // Removing in every run also leaves the device free for the next one.
  failEachAllocation([&] {
    const bool built = build(kBrisa, first).isSuccess();
    EXPECT_EQ(remove(kBrisa, first) == kSuccess, built);
    return built;
  });
}

// What each model's open device hands the router.
struct tModelNode {
  // Selects the fixture's model and also serves as the name of the test.
  const char* productID;
  const char* topography;  // null: the model takes no part in routing
  u32 vertices = 0;
  size_t routables = 0;
  u32 terminalSetsMask = 0;
};

constexpr u32 kAllSets = 0xFFFFFFFF;

// Models of one family repeat the same values, as 3A35 and 3A36 do. Seven routables go with the
// mask 0x3F, any other number with all sets. The last row needs no values, since its test ends
// once no node is found.
constexpr tModelNode kModelNodes[] = {
    {"3A11", "nDunmar::tTopography", 307, 7, 0x3F},
    {"3A14", "nKelvor::tTopography", 71, 6, kAllSets},
    {"3A15", "nKelvor::tTopography", 71, 6, kAllSets},
    {"3A19", "nKelvor::tTopography", 71, 6, kAllSets},
    {"3A1C", "nKelvor::tTopography", 71, 6, kAllSets},
    {"3A22", "nEskarel::tTopography", 309, 7, 0x3F},
    {"3A26", "nPradis::tTopography", 307, 7, 0x3F},
    {"3A2B", "nPXIe_8535::tTopography", 309, 7, 0x3F},
    {"3A31", "nIlvar::tTopography", 310, 7, 0x3F},
    {"3A35", "nGorsk::tTopography", 263, 7, 0x3F},
    {"3A36", "nGorsk::tTopography", 263, 7, 0x3F},
    {"3A3D", "nMorvik::tTopography", 61, 4, kAllSets},
    {"3A42", "nLumbra::tTopography", 71, 6, kAllSets},
    {"3A47", "nBrisa::tTopography", 318, 7, 0x3F},
    {"3A4B", "nCorvo::tTopography", 318, 7, 0x3F},
    {"3A53", "nFalun::tTopography", 65, 4, kAllSets},
    {"3A54", "nJastro::tTopography", 64, 4, kAllSets},
    {"3A58", "nPXIe_8676::tTopography", 82, 6, kAllSets},
    {"3A5E", "nPXIe_8676::tTopography", 82, 6, kAllSets},
    {"3A61", "nPXIe_8676::tTopography", 82, 6, kAllSets},
    {"3A67", "nOrlan::tTopography", 71, 5, kAllSets},
    {"3A68", "nOrlan::tTopography", 71, 5, kAllSets},
    {"3A6D", "nPXIe_8676::tTopography", 82, 6, kAllSets},
    {"3A71", "nPXIe_8694_2AI_AD7768::tTopography", 64, 4, kAllSets},
    {"3A74", "nPXIe_8676::tTopography", 82, 6, kAllSets},
    {"3A77", "nPXIe_8676::tTopography", 82, 6, kAllSets},
    {"3A7B", nullptr},
};

// What each family hands the decompressor: the lengths of its topography (stream, inflated, dictionary) and of its
// component table (the same three), with the generator version.
struct tFamilyData {
  tRoutingFamily family;
  u32 topography[3];
  u32 components[3];
};

// Each row names its family, so the order is free here, unlike in kRecords. Some families have
// equal lengths, such as kBrisa and kCorvo, and these numbers alone cannot tell them apart.
constexpr tFamilyData kFamilyData[] = {
    {kBrisa, {24887, 146239, 22}, {29500, 149493, 561}},
    {kCorvo, {24887, 146239, 22}, {29500, 149493, 561}},
    {kDunmar, {20619, 121510, 22}, {22015, 109382, 525}},
    {kEskarel, {24527, 144730, 22}, {29239, 148796, 529}},
    {kFalun, {2740, 12013, 12}, {1979, 9639, 81}},
    {kGorsk, {16819, 102582, 22}, {17147, 87950, 182}},
    {kIlvar, {24420, 142935, 22}, {28507, 146038, 469}},
    {kJastro, {2795, 12054, 12}, {1994, 9639, 81}},
    {kKelvor, {3695, 16313, 12}, {2128, 11601, 81}},
    {kLumbra, {3695, 16313, 12}, {2128, 11601, 81}},
    {kPXIe_8535, {24527, 144730, 22}, {29239, 148796, 529}},
    {kPXIe_8676, {3822, 16602, 12}, {2147, 11601, 81}},
    {kPXIe_8694_2AI_AD7768, {2795, 12054, 12}, {1994, 9639, 81}},
    {kMorvik, {2773, 12073, 12}, {1987, 9639, 81}},
    {kOrlan, {3255, 14288, 12}, {2069, 10620, 81}},
    {kPradis, {20619, 121510, 22}, {22015, 109382, 525}},
};

TEST_F(Routing, EachFamilyHandsTheDecompressorItsOwnLengths) {
  const auto lengths = [](const hosted::tDecompression& data) {
    EXPECT_EQ(data.generatorVersion.word, 0x01004012);
    return std::vector<size_t>{data.stream.size(), data.inflatedLength, data.dictionary.size()};
  };
  for (const auto& [family, topography, components] : kFamilyData) {
    SCOPED_TRACE(static_cast<int>(family));
    ASSERT_TRUE(build(family, first).isSuccess());
    i32 status = kSuccess;
    const auto instance = create<iReferenceCountingTopography>(routingDataOf(family).topographyClass);
    instance->acquire(status);
    // Must be fatal, because the next lines index both entries. The build came first, so entry 0
    // is the component table and entry 1 the topography.
    ASSERT_THAT(liveDecompressions(), SizeIs(2));
    EXPECT_THAT(lengths(liveDecompressions()[0]), ElementsAre(components[0], components[1], components[2]));
    EXPECT_THAT(lengths(liveDecompressions()[1]), ElementsAre(topography[0], topography[1], topography[2]));
    instance->release(status);
    EXPECT_EQ(remove(family, first), kSuccess);
  }
}

// The terminal-set names that each family's topography goes to the decompressor with: a name's place is its bit.
TEST_F(Routing, EachFamilyHandsTheDecompressorItsOwnTerminalSets) {
  using tNames = std::vector<std::string>;
  // Fills all 32 places with the filler name, then puts the family's own names from bit 0 upwards
  // and the common ones at fixed bits. The longest list has 11 names and ends at bit 10, well
  // below the first fixed place, 25.
  const auto names = [](std::initializer_list<const char*> own) {
    tNames all(32, "WendelThisIsNotATerminalSet");
    std::ranges::copy(own, all.begin());
    all[25] = "WendelDSTARTRIGC";
    all[26] = "WendelDSTARTRIGB";
    all[27] = "WendelDSTARTRIGA";
    all[30] = "WendelSTARTRIG";
    return all;
  };
  const tNames ai = names({"AI", "CTR0", "CTR1", "CTR2", "CTR3", "TRIGBUS", "triggers/AO", "triggers/DI", "triggers/DO",
                           "triggers/IT0", "triggers/IT1"});
  const tNames ao = names({"AO", "CTR0", "CTR1", "CTR2", "CTR3", "TRIGBUS", "triggers/AI", "triggers/DI", "triggers/DO",
                           "triggers/IT0", "triggers/IT1"});
  const tNames twoAI = names({"AI", "TRIGBUS"});
  const tNames twoAO = names({"AO", "TRIGBUS"});
  const tNames three = names({"AI", "AO", "TRIGBUS"});
  // The pairs hold references to the lists above, so a temporary list must not be put in here.
  const std::pair<const char*, const tNames&> families[] = {
      {"nBrisa::tTopography", ai},     {"nCorvo::tTopography", ai},
      {"nDunmar::tTopography", ai},    {"nEskarel::tTopography", ai},
      {"nFalun::tTopography", twoAO},  {"nGorsk::tTopography", ai},
      {"nIlvar::tTopography", ao},     {"nJastro::tTopography", twoAI},
      {"nKelvor::tTopography", twoAI}, {"nLumbra::tTopography", twoAI},
      {"nPXIe_8535::tTopography", ai}, {"nPXIe_8676::tTopography", three},
      {"nMorvik::tTopography", twoAI}, {"nPXIe_8694_2AI_AD7768::tTopography", twoAI},
      {"nOrlan::tTopography", twoAI},  {"nPradis::tTopography", ai},
  };
  for (const auto& [name, expected] : families) {
    SCOPED_TRACE(name);
    i32 status = kSuccess;
    const auto topography = create<iReferenceCountingTopography>(name);
    topography->acquire(status);
    // No node is built in this test, so the topography is the only entry and stands at index 0.
    ASSERT_THAT(liveDecompressions(), SizeIs(1));
    const auto given = liveDecompressions()[0].terminalSetNames;
    // Turned into strings so that the comparison is by text.
    EXPECT_EQ(tNames(given.begin(), given.end()), expected);
    topography->release(status);
    EXPECT_EQ(status, kSuccess);
  }
}

// A family whose lock could not be made at load reports that failure on each use, and inflates nothing.
TEST_F(Routing, AFamilyWithoutItsLockReportsWhyOnEachUse) {
  // The family's shared state has to go first, so that it can be built again while the allocation
  // for its lock fails.
  tSharedComponents::destroy(kGorsk);
  hosted::failAllocation(1);
  tSharedComponents::build(kGorsk);
  // Ends the failing before the family is used, so each kMemoryFull below is the remembered
  // failure and not a new one.
  ASSERT_TRUE(hosted::stopFailingAllocations());
  // Each use gets a fresh status, which shows that the failure is reported again and not just the
  // first time.
  for (int use = 0; use < 2; ++use) {
    tStatus2 status;
    tSharedComponents::of(kGorsk).acquire(status);
    EXPECT_EQ(status.getCode(), kMemoryFull) << use;
  }
  EXPECT_EQ(build(kGorsk, first).getCode(), kMemoryFull);
  EXPECT_THAT(liveDecompressions(), IsEmpty());
  // Gives the family a working lock again, because this state is shared by the tests that follow
  // in the same process.
  tSharedComponents::destroy(kGorsk);
  tSharedComponents::build(kGorsk);
}

struct EveryModelsNode : tDeviceFixture, testing::WithParamInterface<tModelNode> {
  EveryModelsNode() : tDeviceFixture(GetParam().productID) {}
};

TEST_P(EveryModelsNode, NamesTheModelsOwnTopography) {
  const tModelNode& expected = GetParam();
  ASSERT_EQ(open(), kSuccess);
  const tRoutingDeviceNode* node = hosted::findRoutingNode(module.guid);
  // Opening such a model succeeds; it just registers no node.
  if (expected.topography == nullptr) {
    EXPECT_EQ(node, nullptr);
    return;
  }
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->getDescription().topographyClassName, expected.topography);
  EXPECT_EQ(node->getDescription().verticesCount, expected.vertices);
  EXPECT_EQ(node->getRoutables().size(), expected.routables);
  EXPECT_EQ(node->getDescription().terminalSetsMask, expected.terminalSetsMask);
}

// GoogleTest requires these names to be unique and made of letters, digits and underscores, so
// each product ID may occur only once in the table.
INSTANTIATE_TEST_SUITE_P(, EveryModelsNode, testing::ValuesIn(kModelNodes),
                         [](const auto& info) { return std::string(info.param.productID); });

TEST(TerminalSets, ANameCountsOnlyInAFamilyThatHasIt) {
  const auto parse = [](tRoutingFamily family, std::vector<std::string_view> names) {
    return parseTerminalSetsMask(family, names);
  };
  // The six names take bits 0 to 5, which gives 0x3F; the repeated "AI" sets a bit that is already
  // set.
  EXPECT_EQ(parse(kBrisa, {"AI", "CTR0", "CTR1", "CTR2", "CTR3", "TRIGBUS", "AI"}), 0x3F);
  // Names must match whole and in case, and the filler name counts for nothing although it stands
  // in the family's list.
  EXPECT_EQ(parse(kBrisa, {"AO", "ai", "CTR", "WendelThisIsNotATerminalSet"}), 0);
  // In this family "AO" is bit 0 and "triggers/AI" bit 6, so the mask is 0x01 + 0x40 = 0x41; "AI"
  // is not one of its names.
  EXPECT_EQ(parse(kIlvar, {"AO", "AI", "triggers/AI"}), 0x41);
  // Bits 27 and 30: 0x08000000 + 0x40000000.
  EXPECT_EQ(parse(kGorsk, {"WendelDSTARTRIGA", "WendelSTARTRIG"}), 0x48000000);
  // This dictionary has 22 entries, so the seven from index 11 end at 17, within its bounds.
  const auto values = routingDataOf(kIlvar).topography.dictionary.subspan(11, 7);
  EXPECT_THAT(std::vector(values.begin(), values.end()), ElementsAre(0x70647363, 2, 3, 4, 5, 6, 1));
}

}  // namespace
}  // namespace nQelVarnel100
