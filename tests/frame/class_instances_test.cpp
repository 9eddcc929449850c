/*
 * Exercises creation, casting, cloning and deletion of objects through class registrations. A
 * registration ties a name to a create and a delete callback and is found by that name while it
 * lives; cloneObject takes the same route to make its copy. Callbacks get the status by reference
 * and do nothing if it already holds an error, so a skipped deletion leaves the object to the
 * caller.
 */
#include <gmock/gmock.h>
#include <qel/broker/guid.h>

#include "frame/class_instances.h"
#include "tests/support/diamond_classes.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using namespace diamond;

class ClassInstances : public tPlatformFixture {
 protected:
  i32 word = 0;
};

TEST_F(ClassInstances, CheckedCastReportsABareCodeForNullAndForAnotherClass) {
  tDerived object;
  // One source is a live object of another class, the other is null; both must end in the same
  // code.
  for (iLeft* source : {static_cast<iLeft*>(&object), static_cast<iLeft*>(nullptr)}) {
    tStatus2 outcome;
    // Starts with a warning that names a file, so the empty file checked below shows that the code
    // replaced the whole record.
    setTStatus2(outcome, kEndOfBufferWarning, {"earlier", 1});
    EXPECT_EQ(checkedCast<tGUID>(source, outcome), nullptr);
    EXPECT_EQ(outcome.getCode(), -89000);
    EXPECT_STREQ(outcome.getFile(), "");
  }
}

TEST_F(ClassInstances, ClassIsKnownByNameOnlyWhileItIsRegistered) {
  constexpr char kName[] = "n::tOuter<n::tInner<n::a>,n::b>";
  {
    const tClassImplementation registration(kName, newInstance<tDerived>, deleteObjectInstance, classIDOf<tDerived>());
    // The object is made as tDerived but held as iRight, and is later deleted through that base
    // pointer.
    auto* right = newInstanceAs<iRight>(tClass::forName(kName, word), word);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->right, 2);
    EXPECT_EQ(right->getClass(word), &registration);
    registration.deleteInstance(right, word);
    EXPECT_EQ(word, 0);
  }
  // The registration went out of scope with the block above, and the name went with it.
  EXPECT_EQ(tClass::forName(kName, word), nullptr);
  EXPECT_EQ(word, kClassNotFound);
}

TEST_F(ClassInstances, AbstractClassCreatesNothing) {
  const tClassImplementation abstract("iLeft", createAbstractInstanceStub, deleteAbstractInstanceStub,
                                      classIDOf<iLeft>());
  tDerived object;
  // Success and the warning 52012 both become -88306, while the earlier error -5 is kept.
  for (auto [held, result] : {std::pair{0, -88306}, {52012, -88306}, {-5, -5}}) {
    i32 deleting = held;
    EXPECT_EQ(abstract.newInstance(held), nullptr);
    EXPECT_EQ(held, result);
    abstract.deleteInstance(&object, deleting);  // on the stack: a real deletion would trip the allocator's check
    EXPECT_EQ(deleting, result);
  }
}

TEST_F(ClassInstances, CloneGoesThroughTheRegisteredClassAndDiscardsAStranger) {
  const tClassImplementation registration("derived", newInstance<tDerived>, deleteObjectInstance,
                                          classIDOf<tDerived>());
  tDerived source;
  source.value = 7;
  tDerived* copy = cloneObject(source, word);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->value, 7);
  discardInstance(copy, word);

  // Takes the same name and class ID while the first registration still exists, but creates a
  // tGUID. The clone finds this later one, and the wrong class shows up as the cast's -89000.
  const tClassImplementation impostor("derived", newInstance<tGUID>, deleteObjectInstance, classIDOf<tDerived>());
  EXPECT_EQ(cloneObject(source, word), nullptr);
  EXPECT_EQ(word, -89000);
}

TEST_F(ClassInstances, CallbacksHandedAnErrorNeitherCreateNorDelete) {
  i32 held = kBadState;
  EXPECT_EQ(newInstance<tDerived>(held), nullptr);

  i32 clean = kSuccess;
  tObject* object = newInstance<tDerived>(clean);
  ASSERT_NE(object, nullptr);
  deleteObjectInstance(object, held);
  EXPECT_EQ(objectCast<tDerived>(object)->right, 2);  // still alive: the fixture would report a freed block
  // Null is accepted without an error. The object is deleted on the next line, since the call with
  // the held error left it alone.
  deleteObjectInstance(nullptr, clean);
  deleteObjectInstance(object, clean);
  EXPECT_EQ(held, kBadState);
  EXPECT_EQ(clean, kSuccess);
}

TEST_F(ClassInstances, CallbacksHandedAWarningCreateAndDeleteAndKeepIt) {
  i32 warned = kEndOfBufferWarning;
  tObject* object = newInstance<tDerived>(warned);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(hosted::liveResourceCount("allocator block"), 1u);
  deleteObjectInstance(object, warned);
  EXPECT_EQ(hosted::liveResourceCount("allocator block"), 0u);
  EXPECT_EQ(warned, kEndOfBufferWarning);
}

}  // namespace
}  // namespace nQelPellam100
