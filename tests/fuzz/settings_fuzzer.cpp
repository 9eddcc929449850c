// Feeds arbitrary bytes to readExternal. The first byte picks one of the registered settings classes. Each input is
// tried as it is and with zeros behind it, so that short ones also reach the end of a long object.

#include <qel/broker/class.h>
#include <qel/broker/reader.h>
#include <qel/resources/primitive_settings.h>

#include <span>
#include <vector>

#include "entry/exports.h"
#include "frame/class_instances.h"
#include "frame/owned.h"
#include "platform/hosted/broker/byte_writer.h"
#include "platform/hosted/broker/registry.h"
#include "platform/hosted/hrt/service_path.h"
#include "platform/hosted/kernel/heap.h"
#include "tests/fuzz/require.h"

namespace {

using namespace nQelVarnel100;

constexpr size_t kLargestBlock = 16 * 1024;
constexpr size_t kPadding = 512;

// Runs once, from the static in the entry point. The module stays loaded for later inputs.
std::vector<const tClass*> loadSettingsClasses() {
  require(DllInitialize(hosted::servicePath()) == kNtSuccess, "the module loads");
  // A sequence is filled up to any count that can be reserved.
  hosted::limitBlockSize(kLargestBlock);
  std::vector<const tClass*> classes;
  i32 status = 0;
  for (const std::string& name : hosted::registeredClassNames()) {
    if (name.starts_with("nQelVarnel100::") && name.ends_with("Settings"))
      classes.push_back(tClass::forName(name, status));
  }
  // status is shared by the lookups above, so it is tested once after the loop.
  require(status == 0 && !classes.empty(), "there are settings classes");
  return classes;
}

std::vector<u8> written(const iExternalizable& object) {
  hosted::tByteWriter writer;
  i32 status = 0;
  object.writeExternal(writer, status);
  require(status == 0, "an object that was read can be written");
  return writer.bytes();
}

void exercise(const tClass* settingsClass, std::span<const u8> input) {
  i32 status = 0;
  const tOwned<iPrimitiveSettings> object(newInstanceAs<iPrimitiveSettings>(settingsClass, status));
  tObjectReader reader(input);
  object->readExternal(reader, status);
  // The later checks need a complete object, so a refused one ends here.
  if (status != 0) {
    require(status == kBadState || status == kMemoryFull, "only short input or a huge count is refused");
    return;
  }

  const std::vector<u8> wire = written(*object);
  // Bytes left over are allowed: with 600 bytes in and 88 remaining, the object must write 512.
  require(wire.size() == input.size() - reader.remaining(), "it writes as many bytes as it read");
  const tOwned<iPrimitiveSettings> clone(objectCast<iPrimitiveSettings>(object->clone(status)));
  require(clone && written(*clone) == wire, "its clone is equal");
  tObjectReader again(wire);
  // The clone already holds these values, so a readExternal that appended to a sequence instead of
  // replacing it would fail the comparison.
  clone->readExternal(again, status);
  require(status == 0 && written(*clone) == wire, "what it wrote reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  static const std::vector<const tClass*> classes = loadSettingsClasses();
  if (size == 0) return 0;
  // Counted after the classes are loaded, so what the module holds from loading is not taken for a
  // leak.
  const size_t liveBefore = hosted::liveResourceCount();
  const tClass* settingsClass = classes[data[0] % classes.size()];
  // A copy, because it is lengthened for the second run.
  std::vector<u8> input(data + 1, data + size);
  exercise(settingsClass, input);
  // resize fills with zeros, so 10 bytes become 522. The first run has already had the short form.
  input.resize(input.size() + kPadding);
  exercise(settingsClass, input);
  require(hosted::liveResourceCount() == liveBefore, "nothing leaks");
  return 0;
}
