#pragma once

#include <qel/resources/driver.h>

#include <optional>

#include "drivers/base/accessory_port.h"
#include "drivers/base/chipset.h"
#include "drivers/base/resource_list.h"
#include "drivers/routing/families.h"
#include "storage/non_volatile_memory.h"
#include "supervisors/base/control_request.h"

namespace nQelPellam100 {
class tQelCommonRegMap;
class tRoutableRegistrarBase;
}  // namespace nQelPellam100

namespace nQelVarnel100 {

class tDriverLoadFailureResourcePool;

/// The base of every driver. It identifies the module, opens it in a fixed order of family steps, closes it in the
/// reverse order and serves the common control codes. A module that cannot be used still opens: a load-failure pool
/// then tells every task why, and its storage can be repaired. Calls on one driver must not overlap.
class tPXIe_VXDriver : public tImplements<tPXIe_VXDriver, iDriver> {
 public:
  ~tPXIe_VXDriver() override;

  /// A family that overrides this calls it first.
  void attach(const tGUID& deviceGUID, tDeviceHandle deviceHandle, tStatus2& status) override;
  /// A family serves its own codes first and passes on the rest.
  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 protected:
  tPXIe_VXDriver();

  virtual void open(tStatus2& status);
  virtual void reset(bool withReboot, tStatus2& status);
  virtual void addRegisterLayouts(tStatus2& status) = 0;

  // Unless overridden, these come from the common block and from the storage, and are 0 where that is missing.
  virtual u32 getFPGAOldestCompatibleVersion(tStatus2& status);
  virtual u32 getFPGAVersion(tStatus2& status);
  virtual u32 getMinimumFPGAVersion(tStatus2& status);
  virtual void prepareForReboot(tStatus2&) {}
  virtual tEEPROM* getEEPROM();

  // The steps of an open, in order. A family's steps are not called under an error.
  virtual void initializeTimingController(tStatus2& status);
  virtual void createBus(tStatus2& status);
  /// Usually just `createStorage`.
  virtual void createEEPROM(tStatus2& status) = 0;
  /// Runs even if the storage failed, whose sensor may then be missing.
  virtual void createResources(tStatus2& status) = 0;
  /// Fills `resources_`, in the order of publication. Skipped after a load failure.
  virtual void createResourcePools(tStatus2& status) = 0;
  /// Runs whenever `createResources` succeeded.
  virtual void createRoutables(tStatus2& status) = 0;
  /// The chipset's resources, then the family's.
  virtual void publishResources(tStatus2& status);

  // The steps of a close, in order. Each has a status of its own and must cope with any partly built device.
  virtual void unpublishDevice(tStatus2& status);
  /// Removes the routing node and deletes what `addRoutable` made.
  virtual void removeRoutables(tStatus2& status);
  /// Clears `resources_`.
  virtual void destroyResourcePools(tStatus2& status);
  /// Undoes `createResources` and `createEEPROM`.
  virtual void destroyResources(tStatus2& status) = 0;
  virtual void shutdownTimingController(tStatus2& status);

  /// True at once for a simulated device. A family that tests more calls this first.
  virtual bool selfTest(tStatus2& status);
  virtual void controlHook70(tStatus2&) {}
  virtual void controlHook71(tStatus2&) {}

  /// The first block of the module's FPGA while the device has one mapped.
  virtual tQelCommonRegMap* getCommonBlock() { return nullptr; }

  /// Every concrete driver's destructor calls this: later, its own steps could no longer be reached.
  void closeForDestruction();

  // For a family's own `open` and control codes.
  void initializeHardware(tStatus2& status);
  void publishControllerResources(tStatus2& status);
  void publishFamilyResources(tStatus2& status) { resources_.publish(*resourcePool_, deviceGUID_, status); }
  /// The first failure wins. It surfaces at reservations, not in this status.
  void recordLoadFailure(i32 code, tStatus2& status);
  bool hasLoadFailure() const { return loadFailure_ != nullptr; }
  /// Reports why the device cannot be used, if so; true when the status is then free of errors.
  bool checkState(tStatus2& status);
  bool skipsVersionCheck() const { return skipVersionCheck_ != 0; }
  void programFPGAFlash(std::span<const u8> image, tStatus2& status);

  /// Builds `storage_`. What goes wrong inside it does not fail the open but becomes the storage status.
  void createStorage(tMemoryLayout layout, tStatus2& status);
  /// Lists the storage's EEPROM and, if it has them, its temperature sensor and calibration source.
  void addStoragePools(tStatus2& status);

  /// Makes a routable that lives until `removeRoutables`; null under an error.
  template <class tRoutable, class... tArguments>
  tRoutable* addRoutable(tStatus2& status, tArguments&&... arguments) {
    return static_cast<tRoutable*>(routables_.pushBack(make<tRoutable>(status, std::forward<tArguments>(arguments)...),
                                                       status, {kDriverSource, __LINE__}));
  }
  /// One routable or null for each routing index. The registrar's filter is on while the router takes them over.
  void createRoutingNode(tRoutingFamily family, std::span<iRoutableResource* const> routables,
                         tRoutableRegistrarBase* registrar, tStatus2& status);

  // Parts of a family's self-test, which record no error of their own.
  bool testBoardServices(tStatus2& status);
  /// Checks the identification register, then walks the scratch register.
  bool testCommonBlock(u16 productID, u16 modelCode, tStatus2& status);

  /// The body of `controlHook70`: if an accessory is there and powered, builds a `tSet(communicator, simulated,
  /// status)` and publishes its resources. Without a manager, or when a set exists, kBadPointer from `origin`.
  template <class tSet>
  void publishAccessorySet(const tOrigin& origin, tStatus2& status) {
    iAccCommunicator* const communicator = admitAccessorySet(origin, status);
    if (communicator == nullptr) return;
    accessorySet_ = make<tSet>(status, *communicator, simulated_, status);
    if (accessorySet_) accessorySet_->resources.publish(*resourcePool_, deviceGUID_, status);
  }
  /// The body of `controlHook71`. A set outlives close and reset, unpublished, until this runs.
  void withdrawAccessorySet(tStatus2& status);

  // Known from a successful `attach` on.
  tGUID deviceGUID_;
  const tDeviceCaps* caps_ = nullptr;
  iDevice* deviceNode_ = nullptr;
  tResourcePool* resourcePool_ = nullptr;
  bool simulated_ = false;

  bool open_ = false;
  /// An error becomes a load failure, a warning the open's warning.
  i32 storageStatus_ = kSuccess;

  tChipset chipset_;
  tOwned<tVXNonVolatileMemory> storage_;
  tAccessoryPort accessory_{chipset_};
  tResourceList resources_;

 private:
  static constexpr char kDriverSource[] = "tPXIe_VXDriver";

  void close(tStatus2& status);
  void releaseHardware(tStatus2& status);
  void runTeardownSteps(tStatus2& status);
  void discardFailedOpen();
  bool requireCaps(tStatus2& status) const;
  bool isFPGAConfigured();
  void checkFPGAVersion(tStatus2& status);
  u32 getMinimumFPGAVersionOrZero();
  void reportLoadFailure(tStatus2& status);
  iAccCommunicator* admitAccessorySet(const tOrigin& origin, tStatus2& status);

  // Control codes.
  void answerFPGAVersions(const tControlRequest& request, tStatus2& status);
  void answerLocation(const tControlRequest& request, tStatus2& status);
  void replaceLoadFailure(const tControlRequest& request, tStatus2& status);
  void queryStorageSection(const tControlRequest& request, tStatus2& status);
  void readStorage(const tControlRequest& request, tStatus2& status);
  void writeStorage(const tControlRequest& request, tStatus2& status);
  void eraseStorage(const tControlRequest& request, tStatus2& status);
  template <class tOperation>
  void repairStorage(void (tEEPROM::*enterMode)(tStatus2&), tStatus2& status, tOperation operation);

  /// From `initializeHardware` to the teardown. Set on a closed device, it marks the remains of an open that failed.
  bool holdsHardware_ = false;
  bool removed_ = false;
  bool failed_ = false;
  bool failurePending_ = false;
  bool flashSelectPrepared_ = false;
  u32 openValue_ = 0;
  u32 skipVersionCheck_ = 0;
  tOwned<tDriverLoadFailureResourcePool> loadFailure_;
  std::optional<tRoutingFamily> routingFamily_;
  tOwnedPointerVector<iRoutableResource> routables_;
  tOwned<tAccessorySet> accessorySet_;
};

}  // namespace nQelVarnel100
