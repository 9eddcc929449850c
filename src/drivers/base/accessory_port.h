#pragma once

#include "accessories/link/accessory_link.h"
#include "drivers/base/resource_list.h"
#include "supervisors/base/control_request.h"

namespace nQelPellam100 {
class iAccessoryEventHandler;
class tAccessoryManager;
class tBrdServices;
class tDI;
class tDO;
class tStatusPushMemoryManager;
class tTriggers;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

class tChipset;

/// The blocks that an accessory's lines and serial link are connected to.
struct tAccessoryWiring {
  /// For the families that use the timing controller's own blocks.
  static tAccessoryWiring onTimingController(const tChipset& chipset, tStatus2& status);

  tDI* digitalInput;
  tDO* digitalOutput;
  tBrdServices* boardServices;
  tTriggers* triggers;  // only on the timing controller
  tStatusPushMemoryManager* statusPush;
  /// The digital-input block as the pushing endpoint sees it.
  u32 detectionOffset;
  u32 statusPushChannel;
  /// Where in the status block change detection has its word.
  u32 interruptOffset;
};

/// What a driver publishes only while user mode says that a certain accessory is attached. A subclass builds its map
/// on `link`, and lists its pools in `resources`.
struct tAccessorySet {
  tAccessorySet(iAccCommunicator& communicator, bool simulated) : link(&communicator, simulated) {}
  virtual ~tAccessorySet() = default;

  tAccessoryLink link;
  tResourceList resources;
};

/// A device's accessory manager, from bring-up to teardown, and the control codes that reach it.
class tAccessoryPort {
 public:
  explicit tAccessoryPort(tChipset& chipset);
  ~tAccessoryPort();

  /// The three steps below, for a family that has nothing to do between them.
  void bringUp(const tAccessoryWiring& wiring, iAccessoryEventHandler* handler, tStatus2& status);
  void createManager(const tAccessoryWiring& wiring, iAccessoryEventHandler* handler, tStatus2& status);
  /// Arms change detection and pulses the control line.
  void start(tStatus2& status);
  /// Hands a real device to the checking thread.
  void registerWithThread(tStatus2& status);

  /// Undoes whatever of that has happened. It comes before the wiring and the handler are deleted.
  void shutDown(tStatus2& status);

  /// Null while there is none.
  tAccessoryManager* getManager() const { return manager_.get(); }
  /// Lists the manager, which any number of tasks may hold.
  void addTo(tResourceList& list, tStatus2& status) const;

  /// kAccessoryAbsent when the accessory's power has tripped.
  void selfTest(tStatus2& status) const;

  static bool serves(u32 code);
  void control(const tControlRequest& request, tStatus2& status) const;

 private:
  tChipset& chipset_;
  tOwned<tAccessoryManager> manager_;
  u32 interruptOffset_ = 0;
  bool registered_ = false;
};

}  // namespace nQelVarnel100
