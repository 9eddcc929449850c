#include "bus/server/publication.h"

#include "bus/server/atomic_reg_map_wrapper.h"
#include "bus/server/rbm_reg_map_wrapper.h"
#include "bus/server/regi_marshal.h"
#include "regmaps/modules/pxie8676_by_id/top.h"

namespace nQelPellam100 {

namespace {
constexpr char kSource[] = "joinRegMapName";
}  // namespace

void registerWithMarshal(tBlockMap& map, tRegiMarshal& server, tStatus2& status, const char* name) {
  server.registerRegisterMap(make<tAtomicRegMapWrapper>(status, map), name ? name : map.getName(), status);
}

void registerInstances(tTopMap& top, tRegiMarshal& server, tStatus2& status) {
  tString name;
  for (const tMapInstance& instance : top.getInstances()) {
    joinRegMapName(top.getName(), instance.name, name, status);
    registerWithMarshal(*instance.map, server, status, name.c_str());
  }
}

void registerPXIe8676RegMap(tPXIe8676RegMap& top, tRegiMarshal& server, tStatus2& status) {
  registerInstances(top, server, status);
}

void registerWithMarshal(tRegisterMap& map, tRegiMarshal& server, tStatus2& status) {
  server.registerRegisterMap(make<tRbmRegMapWrapper>(status, map), map.getTable().name, status);
}

void registerWithMarshal(tRegisterMap& map, const char* word, size_t number, tRegiMarshal& server, tStatus2& status) {
  constexpr size_t kNameSize = 256;
  char name[kNameSize];
  formatBounded(name, sizeof name, "%s_%s%zu", map.getTable().name, word, number);
  server.registerRegisterMap(make<tRbmRegMapWrapper>(status, map), name, status);
}

void joinRegMapName(std::string_view prefix, std::string_view suffix, tString& name, tStatus2& status) {
  if (status.isFatal()) return;
  name.assign(prefix);
  name.append('_');
  name.append(suffix);
  reportFailure(name, status, {kSource, __LINE__});
}

}  // namespace nQelPellam100
