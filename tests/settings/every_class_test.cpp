#include <gtest/gtest.h>
#include <qel/broker/class.h>

#include "settings/accessory_settings.h"
#include "settings/channel_settings.h"
#include "settings/dac_settings.h"
#include "settings/input_transfer_settings.h"
#include "settings/output_settings.h"
#include "settings/task_settings.h"
#include "settings/timing_settings.h"
#include "tests/settings/wire_bytes.h"
#include "tests/support/module_fixture.h"

namespace nQelVarnel100 {
namespace {

/// Gives every field a value of its own and every sequence two elements.
class tFiller {
 public:
  void operator()(auto&&... members) { (fill(members), ...); }

 private:
  void fill(std::integral auto& value) { value = static_cast<std::decay_t<decltype(value)>>(next()); }
  void fill(tString& text) { text = "text " + std::to_string(next()); }
  void fill(tWideString& text) { text = std::u16string(3, static_cast<char16_t>(next())); }
  void fill(tGUID& guid) { guid = tGUID(static_cast<u32>(next()), 2, 3, 4); }
  void fill(tGeneralIdentifier& identifier) {
    tStatus2 status;
    identifier = tGeneralIdentifier(tGUID(5, 6, 7, 8), "ChannelInterface", static_cast<i32>(next()), status);
  }
  template <tWireRecord T>
  void fill(T& record) {
    T::fields(record, *this);
  }
  template <class T>
  void fill(tSequence<T>& sequence) {
    sequence.resize(2);
    for (T& element : sequence) fill(element);
  }
  template <class tWidth, class T>
  void fill(tOnWire<tWidth, T>& field) {
    fill(field.value);
  }
  template <class T>
  void fill(tUntilError<T>& field) {
    fill(field.sequence);
  }
  template <class T>
  void fill(tCheckedInPlace<T>& field) {
    fill(field.sequence);
  }

  u64 next() { return value_ += 0x0102030405060709; }

  u64 value_ = 0;
};

/// A class under test, behind its interface so that the tests compile once and not once for each class.
struct tSubject {
  std::string name;
  tClassID id;
  void (*fill)(iPrimitiveSettings&);
  void (*assign)(iPrimitiveSettings&, const iPrimitiveSettings&);
  tWire defaults;  // the bytes of a new object, without the base
};

template <class T>
tSubject subject(std::string name, tWire defaults) {
  return {
      std::move(name), classIDOf<T>(), [](iPrimitiveSettings& object) { tFiller{}(static_cast<T&>(object)); },
      [](iPrimitiveSettings& to, const iPrimitiveSettings& from) { static_cast<T&>(to) = static_cast<const T&>(from); },
      std::move(defaults)};
}

void PrintTo(const tSubject& subject, std::ostream* out) { *out << subject.name; }

std::vector<tSubject> allClasses() {
  const tWire empty = words({0});
  const tWire common = kIdentifier + words({0, 0, kNone, kNone});
  const tWire head = words({0, 0, 0, 0, 5, 0});
  const tWire tail = zeroBytes(17);
  const tWire input = head + empty + empty + tail;
  const tWire parameters = kIdentifier + words({0, kNone, kNone, 0, 0, 0, 0});
  const tWire inputTiming = words({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0});
  const tWire timingPart = words({5, 0, 0, 4, 0, 0, 0, 0, 0}) + zeroBytes(8) + words({0}) + empty + empty + words({0});
  const tWire eskarelTail = zeroBytes(4 + 2 + 4 + 4 + 2 + 2 + 4 + 1 + 1 + 4) + words({0x40000000, 0, 0, 0, kNone, 0});
  const tWire engine = words({0, 0, 0, 0, 0, 1, 0, 0}) + timingPart + words({0, 0}) +
                       words({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 64, 0, 0}) + words({0, 0, 0, 0, 0, 0, 0, 5, 0, 0});
  const tWire outputTiming = words({0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 2, 0, 0, 0, 1, 0, 0, 0}) + empty +
                             words({1, 0, 0, 0}) + zeroBytes(8) + zeroWords(5);

#define SUBJECT(tName, defaults) subject<tName>(#tName, defaults)
  return {
      SUBJECT(tBrisaChannelInterfaceSettings, empty + words({0, 0, 5}) + empty + empty + zeroWords(9) + common),
      SUBJECT(tCorvoChannelInterfaceSettings, empty + empty + words({12}) + empty + words({0}) + common),
      SUBJECT(tDunmarChannelInterfaceSettings, zeroBytes(21) + common),
      SUBJECT(tPradisChannelInterfaceSettings, zeroBytes(21) + common),
      SUBJECT(tGorskChannelInterfaceSettings, empty + empty + tail + empty + common),
      SUBJECT(tEskarelChannelConfigSettings, words({0}) + empty + words({1}) + common),
      SUBJECT(tPXIe_8535ChannelConfigSettings, zeroBytes(8) + empty + words({0}) + common),
      SUBJECT(tPXIe_8676AIChannelConfigSettings, input + common),
      SUBJECT(tJastroChannelConfigSettings, input + common),
      SUBJECT(tKelvorChannelConfigSettings, input + empty + empty + words({0}) + empty + words({0}) + common),
      SUBJECT(tLumbraChannelConfigSettings, input + common + empty),
      SUBJECT(tMorvikChannelConfigSettings, input + empty + common + empty),
      SUBJECT(tOrlanChannelConfigSettings, head + empty + empty + empty + tail + words({0, 0}) + common),
      SUBJECT(tFalunChannelConfigSettings, head + empty + empty + common),
      SUBJECT(tPXIe_8676AOChannelConfigSettings, head + empty + empty + empty + common),
      SUBJECT(tInputTimingControllerSettings, inputTiming + parameters),
      SUBJECT(tEskarelTimingSettings, inputTiming + timingPart + eskarelTail + parameters),
      SUBJECT(tPXIe_8535TimingSettings, inputTiming + timingPart + words({0, kNone, 2, 0, 0}) + parameters),
      SUBJECT(tVibrexTimingEngineSettings, engine + parameters),
      SUBJECT(tFalunCalAITimingEngineSettings,
              timingPart + words({0, 0, 1}) + zeroBytes(2) + words({0}) + kIdentifier + kIdentifier),
      SUBJECT(tInputImmediateTransferSettings, words({1, 0, 0, 0}) + zeroBytes(8 + 4 + 16) + words({1, 0, 0}) +
                                                   kIdentifier + words({kNone}) + empty + words({kNone, 0})),
      SUBJECT(tInputHWTSPControllerSettings,
              words({4, 2, 1, 100, 0, 0, 1, 1}) + zeroBytes(16 + 4) + kIdentifier + words({kNone, kNone, 0})),
      SUBJECT(tPXIe_8676InternalStreamSettings, words({0, 0}) + empty + kIdentifier),
      SUBJECT(tLumbraRawInternalStreamSettings, words({0, 0}) + empty + kIdentifier + words({0})),
      SUBJECT(tOutputTimingControllerSettings, outputTiming + kIdentifier + words({kNone, 0, 0, 0})),
      SUBJECT(tOutputHWTSPControllerSettings,
              words({4, 100, 0, 1, 1}) + empty + kIdentifier + words({kNone, kNone, kNone, 0})),
      SUBJECT(tOutputFIFOTransferSettings, zeroBytes(12 + 8 + 4) + words({kNone})),
      SUBJECT(tOutputDMATransferSettings, words({0, 0, 1, 0, 0, kNone, kNone, kNone}) + kIdentifier + words({kNone})),
      SUBJECT(tAOImmedTransferSettings, words({0, 0, 0, kNone, kNone}) + empty + words({0})),
      SUBJECT(tAORefactorMemoryMappedSettings, words({kNone}) + empty + words({0})),
      SUBJECT(tAORefactorDACSettings, empty),
      SUBJECT(tCalSourceSettings, kIdentifier),
      SUBJECT(tTemperatureSensorSettings, kIdentifier),
      SUBJECT(tEEPROMSettings, kIdentifier),
      SUBJECT(tPowerAmpSettings, kIdentifier),
      SUBJECT(tResamplingVibrex_TCXOSettings, kIdentifier),
      SUBJECT(tTEDSSettings, kIdentifier + words({1}) + empty),
      SUBJECT(tLumbraFaultDetectionSettings, kGUID + zeroBytes(1 + 4)),
      SUBJECT(tCounterTaskSettings, kGUID + empty + words({0, 0}) + empty),
      SUBJECT(tAccSettings, kIdentifier + empty),
      SUBJECT(tAccessoryLEDSettings, words({kNone}) + kIdentifier),
      SUBJECT(tHemlaAccessorySettings, words({kNone}) + kIdentifier),
      SUBJECT(tMorvikAccessoryConfigurationSettings, zeroBytes(4) + words({0, kNone}) + kIdentifier),
      SUBJECT(tCalAccessoryConfigurationSettings, empty + words({0, 0}) + kIdentifier + kIdentifier),
  };
#undef SUBJECT
}

class EverySettingsClass : public tModuleFixture, public testing::WithParamInterface<tSubject> {
 protected:
  /// Creates the class by its name, as the framework does.
  static tInstance<iPrimitiveSettings> create() {
    return tModuleFixture::create<iPrimitiveSettings>("nQelVarnel100::" + GetParam().name);
  }

  static tInstance<iPrimitiveSettings> createFilled() {
    auto object = create();
    GetParam().fill(*object);
    tStatus2 status;
    object->setRuntimePrimitiveID(77, status);
    return object;
  }

  static tInstance<iPrimitiveSettings> cloneOf(const iPrimitiveSettings& object, i32& status) {
    return tInstance<iPrimitiveSettings>(objectCast<iPrimitiveSettings>(object.clone(status)));
  }
};

TEST_P(EverySettingsClass, StartsWithItsDefaults) {
  const auto object = create();
  ASSERT_TRUE(object);
  EXPECT_EQ(object->getClassID(), GetParam().id);
  EXPECT_EQ(written(*object), GetParam().defaults + kBase);
}

TEST_P(EverySettingsClass, SurvivesTheWireAndReplacesWhatItHeld) {
  const tWire filled = written(*createFilled());
  const auto object = create();
  for (const tWire& wire : {filled, GetParam().defaults + kBase, filled}) {
    EXPECT_EQ(readInto(*object, wire), 0);
    EXPECT_EQ(written(*object), wire);
  }
}

TEST_P(EverySettingsClass, ClonesAndAssignsAllOfItself) {
  auto source = createFilled();
  const tWire wire = written(*source);
  i32 status = 0;
  const auto clone = cloneOf(*source, status);
  ASSERT_EQ(status, 0);
  const auto assigned = create();
  GetParam().assign(*assigned, *source);
  source.reset();
  GetParam().assign(*assigned, *assigned);

  EXPECT_EQ(clone->getClassID(), GetParam().id);
  EXPECT_EQ(written(*clone), wire);
  EXPECT_EQ(written(*assigned), wire);
}

TEST_P(EverySettingsClass, DoesNothingUnderAnError) {
  const auto object = createFilled();
  const tWire wire = written(*object);
  i32 status = kBadSelector;
  tObjectReader reader(GetParam().defaults);
  object->readExternal(reader, status);
  EXPECT_EQ(object->clone(status), nullptr);
  EXPECT_EQ(status, kBadSelector);
  EXPECT_EQ(written(*object), wire);
}

// A warning is success: a status that holds one on the way in or out changes no byte and stays as it was.
TEST_P(EverySettingsClass, GoesOnUnderAWarningItIsHanded) {
  const tWire wire = written(*createFilled());
  const auto object = create();
  i32 status = kEndOfBufferWarning;
  tObjectReader reader(wire);
  object->readExternal(reader, status);
  EXPECT_EQ(reader.remaining(), 0u);
  hosted::tByteWriter writer;
  object->writeExternal(writer, status);
  EXPECT_EQ(status, kEndOfBufferWarning);
  EXPECT_EQ(writer.bytes(), wire);
}

TEST_P(EverySettingsClass, RefusesInputCutAtAnyLengthAndStaysUsable) {
  const tWire wire = written(*createFilled());
  for (size_t length = 0; length < wire.size(); ++length) {
    const auto object = create();
    ASSERT_EQ(readInto(*object, std::span(wire).first(length)), kBadState) << length;
    ASSERT_EQ(readInto(*object, wire), 0) << length;
    ASSERT_EQ(written(*object), wire) << length;
  }
}

TEST_P(EverySettingsClass, ReportsEachFailedAllocationOnTheWayInAndOut) {
  const tWire wire = written(*createFilled());
  failEachAllocation([&] {
    i32 status = 0;
    const auto object = tModuleFixture::create<iPrimitiveSettings>("nQelVarnel100::" + GetParam().name, status);
    tObjectReader reader(wire);
    if (object) object->readExternal(reader, status);
    const auto clone = object ? cloneOf(*object, status) : nullptr;
    hosted::tByteWriter writer;
    if (clone) clone->writeExternal(writer, status);

    if (status == 0) {
      EXPECT_EQ(writer.bytes(), wire);
    } else {
      EXPECT_EQ(status, kMemoryFull);
    }
    return status == 0;
  });
}

INSTANTIATE_TEST_SUITE_P(, EverySettingsClass, testing::ValuesIn(allClasses()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace nQelVarnel100
