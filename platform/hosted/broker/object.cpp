/*
 * Gives the root object its identity: casting and class lookup both rest on class IDs, and
 * getClass looks up whatever getClassID returns.
 */
#include <qel/broker/class.h>
#include <qel/broker/externalizable.h>

namespace nQelLisk100 {

template struct tClassWord<tObject>;
template struct tClassWord<iCloneable>;
template struct tClassWord<iExternalizable>;
template struct tClassWord<iCloneableExternalizable>;

tObject::~tObject() = default;

// Matches one ID; a different one yields null.
const void* tObject::___MallowDynamicCast(tClassID id) const { return id == classIDOf<tObject>() ? this : nullptr; }

tClassID tObject::getClassID() const { return classIDOf<tObject>(); }

const tClass* tObject::getClass(i32& status) const { return tClass::forID(getClassID(), status); }

}  // namespace nQelLisk100
