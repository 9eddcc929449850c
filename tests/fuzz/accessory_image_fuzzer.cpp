// An accessory's EEPROM can hold anything. Random bytes seldom pass a CRC, so each input is also tried as the blocks
// of a well-framed image, and again with the CRCs of its own chain put right.

#include <cstdlib>

#include "accessories/eeprom/data_retriever.h"
#include "accessories/eeprom/image_comparison.h"
#include "model/accessories/image.h"
#include "platform/hosted/kernel/heap.h"

namespace {

using namespace nQelPellam100;
using model::tImage;

void exercise(const tImage& image) {
  tStatus2 status;
  tAccEEPROMDataRetriever data;
  data.parse(image, status);
  const bool usable = status.isNotFatal() && data.isValid();
  // A usable image is the same as itself, and no other is.
  tStatus2 again;
  if ((compareAccessoryImages(image, image, again) == tImageMatch::kSame) != usable) std::abort();
}

tImage withGoodCRCs(tImage image) {
  const auto word = [&](size_t offset) -> u32 { return image[offset] | image[offset + 1] << 8; };
  size_t block = 0;
  for (int visited = 0; visited < 8 && block + 6 <= image.size(); ++visited) {
    const size_t end = block + word(block);
    if (end < block + 8 || end > image.size()) break;
    const u16 crc = model::storeCRC(tImage(image.begin() + block, image.begin() + end - 2));
    model::place(image, static_cast<u32>(end - 2), model::littleEndian(crc, 2));
    block = word(block + 4);
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  const size_t liveBefore = hosted::liveResourceCount();
  const tImage input(data, data + size);
  exercise(input);
  exercise(withGoodCRCs(input));
  const u8* split = data + size - size / 4;
  exercise(model::tAccessoryContents{
      .blocks = {{model::kScalingTag, tImage(data, split)}, {model::kMappingTag, tImage(split, data + size)}}}
               .build());
  if (hosted::liveResourceCount() != liveBefore) std::abort();
  return 0;
}
