#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kDriverStatics = {
    // Dunmar

    // Eskarel, then its timing-controller supervisor

    // Falun

    // Gorsk

    // Ilvar

    // Jastro

    // Kelvor, then its timing-engine supervisor

    // Lumbra

    // 8535, then its timing-controller supervisor

    // 8676

    // The next generation

    // The driver base

    // The TCXO supervisor

    // The resampling driver base

    // Morvik, then its timing-engine supervisor

    // Orlan, then its timing-engine supervisor

    // Pradis

    // Quarro

    // Timing-engine and TCXO settings

    // The resampling TEDS supervisor
};
// clang-format on

}  // namespace nQelVarnel100
