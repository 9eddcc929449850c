#pragma once

#include <qel/broker/reader.h>
#include <qel/broker/writer.h>

#include "bus/server/name_table.h"
#include "bus/server/protocol.h"
#include "bus/server/reg_map.h"
#include "bus/server/reg_memory.h"
#include "bus/server/reg_storage_map.h"
#include "frame/owned.h"

namespace nQelPellam100 {

/// The register-access server of one device: it publishes register maps, memories and storage maps by name, and serves
/// the requests of user-mode tools. It takes no lock, so its driver must not change it while a request runs.
class tRegiMarshal {
 public:
  enum class tTable { kRegisterMaps, kMemories, kStorageMaps };

  tRegiMarshal();
  ~tRegiMarshal();
  tRegiMarshal(const tRegiMarshal&) = delete;
  tRegiMarshal& operator=(const tRegiMarshal&) = delete;

  /// Takes the map whatever happens: one that is not published is deleted.
  void registerRegisterMap(tOwned<iRegMap> map, std::string_view name, tStatus2& status);
  // These stay the caller's.
  void registerMemory(iRegMemory& memory, std::string_view name, tStatus2& status);
  void registerStorageMap(iRegStorageMap& map, std::string_view name, tStatus2& status);

  /// Withdraws everything, whatever the status holds.
  void clear(tStatus2& status);
  /// The same for a driver that closes: a lost allocation is reported one last time, and does not fail the next open.
  void reset(tStatus2& status);

  /// A code that is no request leaves `handled` false and reports nothing. Either block may be absent.
  void handleRequest(u32 code, bool& handled, iObjectReader* request, iDataWriter* reply, tStatus2& status);

  // A map's name may end in "_Ver" and a version; without them it asks for the empty version.
  iRegMap* findRegMap(const tString& name, bool required, tStatus2& status) const;
  iRegStorageMap* findStorageMap(const tString& name, bool required, tStatus2& status) const;
  iRegMemory* findMemory(const tString& name, bool required, tStatus2& status) const;

  void listNames(tTable table, tString& text, tStatus2& status) const;

 private:
  class tRequest;

  tNameTable<tOwned<iRegMap>> registerMaps_;
  tNameTable<iRegMemory*> memories_;
  tNameTable<iRegStorageMap*> storageMaps_;
};

}  // namespace nQelPellam100
