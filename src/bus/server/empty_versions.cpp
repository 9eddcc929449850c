#include "bus/server/empty_versions.h"

#include "frame/static_object.h"

namespace nQelPellam100 {
namespace {

constinit tStaticObject<tEmptyVersions> empty;

}  // namespace

void buildEmptyVersions() { empty.construct(); }

void destroyEmptyVersions() {}

const tEmptyVersions& emptyVersions() { return *empty; }

}  // namespace nQelPellam100
