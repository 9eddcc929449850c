#pragma once

#include <qel/types.h>

// The imported libraries. Their class names do not clash, so the module uses them unqualified.
namespace nQelSarvo100 {}   // namespace nQelSarvo100
namespace nQelLisk100 {}    // namespace nQelLisk100
namespace nQelRokkel100 {}  // namespace nQelRokkel100
namespace nQelRokkel110 {}
namespace nQelTundel100 {}  // namespace nQelTundel100
namespace nQelGastor100 {}
namespace nQelWendel210 {}  // namespace nQelWendel210
namespace nQelWendel230 {}
namespace nQelKRX9R100 {}  // namespace nQelKRX9R100

/// The primitives layer: everything that touches the hardware, and the frame below it.
namespace nQelPellam100 {
using namespace nQelSarvo100;
using namespace nQelLisk100;
using namespace nQelRokkel100;
using namespace nQelRokkel110;
using namespace nQelTundel100;
using namespace nQelGastor100;
using namespace nQelWendel210;
using namespace nQelWendel230;
using namespace nQelKRX9R100;
}  // namespace nQelPellam100

/// The reservation toolbox.
namespace nQelBaskel100 {
using namespace nQelPellam100;
}

/// The runtime layer: the settings, supervisors and drivers that the framework creates by name.
namespace nQelVarnel100 {
using namespace nQelPellam100;
using namespace nQelBaskel100;
}  // namespace nQelVarnel100
