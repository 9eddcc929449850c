#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "platform/hosted/kernel/verifier.h"
#include "tests/storage/memory_rig.h"

using namespace nQelPellam100;

namespace {

// The longest walk and the longest copy grow with the store, so a small flash keeps each run short.
constexpr u32 kFlashSize = 0x11000;

// Either raw bytes, or a valid image with other keys and sizes and some damage: random bytes never pass a CRC.
model::tImage makeImage(FuzzedDataProvider& input, model::tStoreContents contents, u32 size) {
  if (input.ConsumeBool()) return input.ConsumeRemainingBytes<u8>();

  const auto anyKey = [&] { return input.ConsumeIntegralInRange<u32>(model::kSingleCopyKey, 96); };
  for (int edits = input.ConsumeIntegralInRange(0, 4); edits > 0; --edits) {
    const u32 key = anyKey();
    if (input.ConsumeBool()) {
      contents.keys[key] = input.ConsumeIntegralInRange<u32>(0, size);
    } else {
      contents.data[key] = model::tImage(input.ConsumeIntegralInRange<u32>(0, size / 16));
    }
  }
  model::tImage image = contents.build();
  if (input.ConsumeBool()) {
    const u32 key = anyKey();
    contents.keys[key] = input.ConsumeIntegral<u32>();
    model::place(image, model::kDeviceNodeAddress,
                 model::deviceNode(contents.keys, input.ConsumeIntegralInRange(2, 5)));
  }
  while (input.remaining_bytes() != 0) {
    const u32 address = input.ConsumeIntegralInRange<u32>(0, size);
    model::place(image, address, input.ConsumeBytes<u8>(input.ConsumeIntegralInRange(1, 8)));
  }
  return image;
}

void run(FuzzedDataProvider& input) {
  const tStorageCase which = input.PickValueInArray(kStorageCases);
  tMemoryRig rig(which);
  const bool serial = rig.layout == tMemoryLayout::kQuarro;
  if (!serial) rig.caps.storageBytes = kFlashSize;
  model::tImage image = makeImage(input, which.contents(), rig.caps.storageBytes);
  image.resize(rig.caps.storageBytes, model::kErased);
  if (serial) {
    rig.chip().bytes = image;
  } else {
    rig.flash().replaceContents(image);
  }

  // A flash that loaded has its calibration in the image.
  const bool loaded = rig.open() >= 0;
  if (loaded && !serial) rig.section();
  if (rig.status.isFatal()) std::abort();

  // Whether it loaded or not, user mode may try anything.
  tEEPROM& eeprom = rig.eeprom();
  tStatus2& status = rig.status;
  const model::tImage word = {1, 2, 3, 4};
  const std::function<void()> operations[] = {
      [&] { eeprom.load(status); },
      [&] { eeprom.reload(status); },
      [&] { eeprom.setWriteMode(status); },
      [&] { eeprom.writeFieldById(kThirdHeaderField, word, status); },
      [&] {
        eeprom.writeChannelCalibrationField({10, kFirstRecordKind, 7}, word, status);
      },
      [&] { rig.bytes(eeprom.getAreaAddress(kCustomInformationArea, status), 8); },
      [&] { eeprom.eraseAndWriteWordFieldById(kThirdWordField, word, status); },
      [&] { eeprom.copySection(status); },
      [&] { eeprom.refresh(status); },
  };
  for (const auto& operation : operations) {
    operation();
    releaseStatus2(status);
  }
}

}  // namespace

// Whatever a store holds, the result is an error or a working memory: no crash, no endless walk and no leak.
extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  hosted::reset();
  FuzzedDataProvider input(data, size);
  run(input);
  if (hosted::liveResourceCount() != 0) std::abort();
  return 0;
}
