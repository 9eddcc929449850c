#pragma once

#include <array>

#include "frame/version.h"

namespace nQelPellam100 {

using tEmptyVersions = std::array<tRegiVersion, 2>;

// The register-access server's two empty versions, module-wide: built at load as 0.0.0d0, with nothing to undo at
// unload.
void buildEmptyVersions();
void destroyEmptyVersions();

/// Both records, once built.
const tEmptyVersions& emptyVersions();

}  // namespace nQelPellam100
