#include "drivers/routing/shared_inflation.h"

namespace nQelVarnel100 {

tTopographyForm::tData* tTopographyForm::inflate(const tRoutingData& family, void*& handle, tStatus2& status) {
  const auto& [stream, inflatedLength, dictionary] = family.topography;
  return tDecompressor::decompressTopography(kRoutingGeneratorVersion, inflatedLength, stream.data(), stream.size(),
                                             dictionary.data(), dictionary.size(), family.terminalSets.data(), handle,
                                             status.word());
}

void tTopographyForm::cleanUp(tData*& data, void*& handle, tStatus2& status) {
  tDecompressor::cleanupTopographyDecompression(data, handle, status.word());
}

tComponentForm::tData* tComponentForm::inflate(const tRoutingData& family, void*& handle, tStatus2& status) {
  const auto& [stream, inflatedLength, dictionary] = family.components;
  return tDecompressor::decompressComponents(kRoutingGeneratorVersion, inflatedLength, stream.data(), stream.size(),
                                             dictionary.data(), dictionary.size(), handle, status);
}

void tComponentForm::cleanUp(tData*& data, void*& handle, tStatus2& status) {
  tDecompressor::cleanupComponentDecompression(data, handle, status);
}

}  // namespace nQelVarnel100
