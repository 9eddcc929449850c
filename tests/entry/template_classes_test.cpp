#include <qel/acquisition/streams.h>
#include <qel/resources/supervisor.h>

#include <algorithm>
#include <vector>

#include "entry/statics.h"
#include "platform/hosted/broker/registry.h"
#include "platform/hosted/hrt/service_path.h"
#include "tests/entry/class_order.h"
#include "tests/support/module_fixture.h"

namespace nQelVarnel100 {
namespace {

using nQelRokkel100::iPrimitiveSupervisor;
using nQelTundel100::iInputStream;
using nQelTundel100::iInputStreamPrimitiveSupervisor;

/// The classes that are instances of class templates: each instance is a class of its own to the broker.
std::vector<std::string_view> templateInstances() {
  std::vector<std::string_view> names;
  for (const tExpectedClass& expected : kClassOrder) {
    if (expected.name.find('<') != std::string_view::npos) names.push_back(expected.name);
  }
  return names;
}

/// The interface that a cast falls back to when it is not for the instance itself.
tClassID fallbackOf(std::string_view name) {
  if (name.starts_with("nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<")) {
    return classIDOf<iInputStream>();
  }
  if (name.starts_with("nQelVarnel100::tVibrexTimingEngineImmediateTransferSupervisor<")) {
    return classIDOf<iInputStreamPrimitiveSupervisor>();
  }
  return classIDOf<iPrimitiveSupervisor>();
}

using TemplateClasses = tModuleFixture;

TEST_F(TemplateClasses, EachInstanceAnswersItsOwnIdentityAndItsInterfaceButNoSiblings) {
  const std::vector<std::string_view> names = templateInstances();
  ASSERT_EQ(names.size(), 24u);

  std::vector<tClassID> identities;
  for (std::string_view name : names) {
    i32 status = kSuccess;
    identities.push_back(tClass::forName(name, status)->getClassID());
    EXPECT_EQ(status, kSuccess) << name;
  }
  std::vector<tClassID> distinct = identities;
  std::ranges::sort(distinct);
  EXPECT_EQ(std::ranges::unique(distinct).begin(), distinct.end());

  for (size_t place = 0; place < names.size(); ++place) {
    SCOPED_TRACE(names[place]);
    const tInstance<tObject> object = create(names[place]);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->getClassID(), identities[place]);
    EXPECT_NE(object->___MallowDynamicCast(identities[place]), nullptr);
    EXPECT_NE(object->___MallowDynamicCast(fallbackOf(names[place])), nullptr);
    for (size_t other = 0; other < names.size(); ++other) {
      if (other == place) continue;
      EXPECT_EQ(object->___MallowDynamicCast(identities[other]), nullptr) << names[other];
    }

    i32 status = kSuccess;
    const tClass* registered = object->getClass(status);
    EXPECT_EQ(registered, tClass::forName(names[place], status));
    EXPECT_EQ(object->getClass(status), registered);
    EXPECT_EQ(status, kSuccess);
  }
}

// A link to a family's engine supervisor asks for the instance that the family's class derives from.
TEST_F(TemplateClasses, AFamilysEngineSupervisorAnswersTheInstanceItDerivesFrom) {
  constexpr std::string_view kResampling =
      "nQelVarnel100::tVibrexTimingEngineSupervisor<nQelPellam100::tResamplingVibrexTimingEnginePrimitive>";
  constexpr std::string_view kOrlan =
      "nQelVarnel100::tVibrexTimingEngineSupervisor<nQelPellam100::tOrlanVibrexTimingEnginePrimitive>";
  constexpr std::string_view kOlder =
      "nQelVarnel100::tVibrexTimingEngineSupervisor<nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>";
  const struct {
    std::string_view name, base, other;
  } cases[] = {
      {"nQelVarnel100::tKelvorVibrexTimingEngineSupervisor", kResampling, kOrlan},
      {"nQelVarnel100::tMorvikVibrexTimingEngineSupervisor", kResampling, kOlder},
      {"nQelVarnel100::tOrlanVibrexTimingEngineSupervisor", kOrlan, kResampling},
  };
  for (const auto& [name, base, other] : cases) {
    SCOPED_TRACE(name);
    i32 status = kSuccess;
    const tClassID baseID = tClass::forName(base, status)->getClassID();
    const tClassID otherID = tClass::forName(other, status)->getClassID();
    const tInstance<tObject> object = create(name);
    ASSERT_TRUE(object);
    EXPECT_NE(object->___MallowDynamicCast(baseID), nullptr);
    EXPECT_EQ(object->___MallowDynamicCast(otherID), nullptr);
    EXPECT_EQ(status, kSuccess);
  }
}

using TemplateStatics = tPlatformFixture;

// Each instance of a class template has one object of its own from load to unload: its row builds it just before the
// row that registers the class, and the unload destroys it just after the class is gone.
TEST_F(TemplateStatics, EachInstanceHasAnObjectFromJustBeforeItsRegistrationToJustAfterIt) {
  const std::vector<std::string_view> names = templateInstances();
  ASSERT_EQ(names.size(), 24u);
  std::vector<tClassID> identities;
  ASSERT_EQ(DllInitialize(hosted::servicePath()), kNtSuccess);
  for (std::string_view name : names) {
    i32 status = kSuccess;
    identities.push_back(tClass::forName(name, status)->getClassID());
    const tObject* object = staticInstanceOf(identities.back());
    EXPECT_TRUE(object && object->getClassID() == identities.back()) << name;
  }
  DllUnload();
  for (tClassID identity : identities) EXPECT_EQ(staticInstanceOf(identity), nullptr);

  // Row by row, as the table runs them.
  const std::vector<tStaticRow> rows(kFamilySupervisorStatics);
  ASSERT_EQ(rows.size(), 2 * names.size());
  const size_t before = hosted::registeredClassNames().size();
  const auto isRegistered = [&](size_t place) {
    const std::vector<std::string> all = hosted::registeredClassNames();
    return all.size() == before + place + 1 && all.back() == names[place];
  };
  for (size_t place = 0; place < names.size(); ++place) {
    SCOPED_TRACE(names[place]);
    rows[2 * place].build();
    EXPECT_NE(staticInstanceOf(identities[place]), nullptr);
    EXPECT_EQ(hosted::registeredClassNames().size(), before + place);
    rows[2 * place + 1].build();
    EXPECT_TRUE(isRegistered(place));
  }
  for (size_t place = names.size(); place-- > 0;) {
    SCOPED_TRACE(names[place]);
    EXPECT_TRUE(isRegistered(place));
    rows[2 * place + 1].destroy();
    EXPECT_NE(staticInstanceOf(identities[place]), nullptr);
    rows[2 * place].destroy();
    EXPECT_EQ(staticInstanceOf(identities[place]), nullptr);
  }
  EXPECT_EQ(hosted::registeredClassNames().size(), before);
}

}  // namespace
}  // namespace nQelVarnel100
