/*
 * Builds the table of static rows for the routing families, using function pointers fixed at
 * compile time. Each family contributes a state row for its topography directly followed by the
 * row of its tTopography class, and a later run of rows covers the shared component states in the
 * same family order. Defining the table builds no state; that happens when a row's build function
 * is called, and its destroy function is the counterpart.
 */
#include "drivers/routing/shared_inflation.h"
#include "drivers/routing/topography.h"
#include "entry/statics.h"

namespace nQelVarnel100 {
namespace {

using enum tRoutingFamily;

// Binds a family to a pair of functions that take no arguments. A row holds just the two function
// pointers and has no place for a family value, so the family has to be a template argument. For
// example, tStateRow<tSharedTopography, kBrisa>::build() calls tSharedTopography::build(kBrisa).
template <class tShared, tRoutingFamily kFamily>
struct tStateRow {
  static void build() { tShared::build(kFamily); }
  static void destroy() { tShared::destroy(kFamily); }
  // This must stay a constant expression, because the constinit table below would not compile if a
  // row needed initialisation at run time.
  static constexpr tStaticRow kRow = {build, destroy};
};

template <tRoutingFamily kFamily>
constexpr tStaticRow kTopographyState = tStateRow<tSharedTopography, kFamily>::kRow;

// Every family in the table has one of these as well as a topography row, so the two lists need to
// stay in step.
template <tRoutingFamily kFamily>
constexpr tStaticRow kComponentState = tStateRow<tSharedComponents, kFamily>::kRow;

}  // namespace

// clang-format off
constinit const tStaticGroup kRoutingStatics = {
    // For each family, its topography's state and then its class
    kTopographyState<kBrisa>, kConcreteClass<tTopography<kBrisa>, "nBrisa::tTopography">,
    kTopographyState<kCorvo>, kConcreteClass<tTopography<kCorvo>, "nCorvo::tTopography">,
    kTopographyState<kDunmar>, kConcreteClass<tTopography<kDunmar>, "nDunmar::tTopography">,
    kTopographyState<kEskarel>, kConcreteClass<tTopography<kEskarel>, "nEskarel::tTopography">,
    kTopographyState<kFalun>, kConcreteClass<tTopography<kFalun>, "nFalun::tTopography">,
    kTopographyState<kGorsk>, kConcreteClass<tTopography<kGorsk>, "nGorsk::tTopography">,
    kTopographyState<kIlvar>, kConcreteClass<tTopography<kIlvar>, "nIlvar::tTopography">,
    kTopographyState<kJastro>, kConcreteClass<tTopography<kJastro>, "nJastro::tTopography">,
    kTopographyState<kKelvor>, kConcreteClass<tTopography<kKelvor>, "nKelvor::tTopography">,
    kTopographyState<kLumbra>, kConcreteClass<tTopography<kLumbra>, "nLumbra::tTopography">,
    kTopographyState<kPXIe_8535>, kConcreteClass<tTopography<kPXIe_8535>, "nPXIe_8535::tTopography">,
    kTopographyState<kPXIe_8676>, kConcreteClass<tTopography<kPXIe_8676>, "nPXIe_8676::tTopography">,
    kTopographyState<kPXIe_8694_2AI_AD7768>,
    kConcreteClass<tTopography<kPXIe_8694_2AI_AD7768>, "nPXIe_8694_2AI_AD7768::tTopography">,
    kTopographyState<kMorvik>, kConcreteClass<tTopography<kMorvik>, "nMorvik::tTopography">,
    kTopographyState<kOrlan>, kConcreteClass<tTopography<kOrlan>, "nOrlan::tTopography">,
    kTopographyState<kPradis>, kConcreteClass<tTopography<kPradis>, "nPradis::tTopography">,
    // The routing-node builders' states, in the same order of families
    kComponentState<kBrisa>, kComponentState<kCorvo>, kComponentState<kDunmar>, kComponentState<kEskarel>,
    kComponentState<kFalun>, kComponentState<kGorsk>, kComponentState<kIlvar>, kComponentState<kJastro>,
    kComponentState<kKelvor>, kComponentState<kLumbra>, kComponentState<kPXIe_8535>, kComponentState<kPXIe_8676>,
    kComponentState<kPXIe_8694_2AI_AD7768>, kComponentState<kMorvik>, kComponentState<kOrlan>, kComponentState<kPradis>,
};
// clang-format on

}  // namespace nQelVarnel100
