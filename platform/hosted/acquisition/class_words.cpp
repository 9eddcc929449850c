// The library is all interfaces; this file gives them their identities.

#include <qel/acquisition/scheduler_action.h>
#include <qel/acquisition/streams.h>

template struct nQelLisk100::tClassWord<nQelGastor100::iSchedulerActionSupervisor>;
template struct nQelLisk100::tClassWord<nQelTundel100::iInputStream>;
template struct nQelLisk100::tClassWord<nQelTundel100::iOutputStream>;
template struct nQelLisk100::tClassWord<nQelTundel100::iInputStreamPrimitiveSupervisor>;
template struct nQelLisk100::tClassWord<nQelTundel100::iOutputStreamPrimitiveSupervisor>;
