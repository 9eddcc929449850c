// The identities of the library's interfaces.

#include <qel/krx9/pll.h>
#include <qel/krx9/resources.h>

// Each line makes the compiler emit the members of one tClassWord in this file, whether or not
// anything here uses them, so that other files can link to them.
template struct nQelLisk100::tClassWord<nQelKRX9R100::iPLLPrimitive>;
template struct nQelLisk100::tClassWord<nQelKRX9R100::iMappedIOResource>;
template struct nQelLisk100::tClassWord<nQelKRX9R100::iKernelTransferResource>;
template struct nQelLisk100::tClassWord<nQelKRX9R100::iConciergeSupervisor>;
template struct nQelLisk100::tClassWord<nQelKRX9R100::iCounterResource>;
template struct nQelLisk100::tClassWord<nQelKRX9R100::iFREQOUTResource>;
template struct nQelLisk100::tClassWord<nQelKRX9R100::iTriggerFilterLineResource>;
