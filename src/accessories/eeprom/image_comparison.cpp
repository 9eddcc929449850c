/*
 * Parses both images and grades the pair: the entries decide first, and the second header string
 * only separates accessories whose entries are equal.
 */
#include "accessories/eeprom/image_comparison.h"

#include "accessories/eeprom/data_retriever.h"

namespace nQelPellam100 {

tImageMatch compareAccessoryImages(tConstBytes actual, tConstBytes expected, tStatus2& status) {
  tAccEEPROMDataRetriever found;
  tAccEEPROMDataRetriever wanted;
  found.parse(actual, status);
  if (!expected.empty()) wanted.parse(expected, status);
  // `isValid` must be asked as well, since a bad CRC or tag leaves no error in the status.
  if (status.isFatal() || !found.isValid() || !wanted.isValid()) return tImageMatch::kDifferent;
  if (!tAccEEPROMDataRetriever::entriesEqual(found.getEntries(), wanted.getEntries())) return tImageMatch::kDifferent;
  const bool sameAccessory = found.getHeader().headerString2 == wanted.getHeader().headerString2;
  return sameAccessory ? tImageMatch::kSame : tImageMatch::kSameScaling;
}

}  // namespace nQelPellam100
