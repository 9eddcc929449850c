// The identities of the interfaces that have no other code in the library.

#include <qel/resources/driver.h>
#include <qel/resources/software_action.h>
#include <qel/resources/supervisor.h>

template struct nQelLisk100::tClassWord<nQelRokkel100::iDriver>;
template struct nQelLisk100::tClassWord<nQelRokkel100::iPrimitiveSupervisor>;
template struct nQelLisk100::tClassWord<nQelRokkel110::iSoftwareAction>;
template struct nQelLisk100::tClassWord<nQelRokkel110::tSoftwareActionForIsDoneEvent>;
template struct nQelLisk100::tClassWord<nQelRokkel110::iSoftwareActionStreamWritable>;
