#pragma once

#include <qel/broker/string.h>
#include "frame/class_instances.h"

#include <algorithm>
#include <initializer_list>

#include "frame/static_object.h"

namespace nQelVarnel100 {

/// One module-wide object: built at load in the order of the table, destroyed at unload in reverse. A row cannot
/// fail; an object that could not be built keeps the failure for whoever uses it.
struct tStaticRow {
  void (*build)();
  void (*destroy)();
};

using tStaticGroup = std::initializer_list<tStaticRow>;

// The table, a file in statics/ for each group so that no file has to see every class.
extern const tStaticGroup kTransferPrimitiveStatics;
extern const tStaticGroup kAnalogOutputStatics;
extern const tStaticGroup kCalibrationStatics;
extern const tStaticGroup kOutputTransferStatics;
extern const tStaticGroup kAccessoryStatics;
extern const tStaticGroup kInputChannelStatics;
extern const tStaticGroup kInputSettingsStatics;
extern const tStaticGroup kOutputChannelStatics;
extern const tStaticGroup kScanningDriverStatics;
extern const tStaticGroup kFamilySupervisorStatics;
extern const tStaticGroup kDriverStatics;
extern const tStaticGroup kTimingControllerStatics;
extern const tStaticGroup kServiceStatics;
extern const tStaticGroup kRoutingStatics;

/// A string literal as a template argument.
template <size_t kSize>
struct tClassName {
  consteval tClassName(const char (&name)[kSize]) { std::copy_n(name, kSize, text); }
  char text[kSize];
};

template <class T, tClassName kName, tClass::tCreate kCreate, tClass::tDelete kDelete>
struct tRegistration {
  static void build() { registration.construct(tString(kName.text), kCreate, kDelete, classIDOf<T>()); }
  static void destroy() { registration.destroy(); }

  static constinit inline tStaticObject<tClassImplementation> registration;
  static constexpr tStaticRow kRow = {build, destroy};
};

/// The row of a class that the broker creates by this qualified name.
template <class T, tClassName kName, u32 kAllocationFlags = kContainerAllocation>
inline constexpr tStaticRow kConcreteClass =
    tRegistration<T, kName, newInstance<T, kAllocationFlags>, deleteObjectInstance>::kRow;

/// The one object of a class template's instance that lives from load to unload; null while there is none.
const tObject* staticInstanceOf(tClassID id);
void noteStaticInstance(const tObject* object, bool live);

template <class T>
struct tStaticInstance {
  static void build() {
    instance.construct();
    noteStaticInstance(&*instance, true);
  }
  static void destroy() {
    noteStaticInstance(&*instance, false);
    instance.destroy();
  }

  static constinit inline tStaticObject<T> instance;
  static constexpr tStaticRow kRow = {build, destroy};
};

/// The row that builds a class template's instance. It goes just before the row of the instance's class.
template <class T>
inline constexpr tStaticRow kStaticInstance = tStaticInstance<T>::kRow;

/// The row of a class that has a name but no instances.
template <class T, tClassName kName>
inline constexpr tStaticRow kAbstractBase =
    tRegistration<T, kName, createAbstractInstanceStub, deleteAbstractInstanceStub>::kRow;

}  // namespace nQelVarnel100
