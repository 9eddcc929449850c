/*
 * Describes the interrupts of the timing controller's blocks as constant tables and ties each
 * table to one block's registers. A dispatcher built here takes the bus and base of its timer,
 * counter or board object and passes them, with a table, to tInterruptSourceDispatcher, which
 * works through the rows. That base class keeps only a reference to the table, so the tables must
 * stay in static storage. Analog input and its timer share one set of rows and one pair of
 * registers.
 */
#include "bus/interrupts/controller_dispatchers.h"

#include "regmaps/controller/ai.h"
#include "regmaps/controller/brd_services.h"
#include "regmaps/controller/counter.h"
#include "regmaps/controller/in_timer.h"
#include "regmaps/controller/out_timer.h"

namespace nQelPellam100 {
namespace {

// Rows: source, enable word, disable word, acknowledge word.

constexpr char kInTimerSource[] = "tKRX9InTimerInterruptDispatcher";
constexpr char kAnalogInputSource[] = "tKRX9AIInterruptDispatcher";
constexpr char kOutTimerSource[] = "tKRX9OutTimerInterruptDispatcher";
constexpr char kCounterSource[] = "tKRX9CounterInterruptDispatcher";
constexpr char kGeneralSource[] = "tKRX9GeneralInterruptDispatcher";

// The input timer's table is the first seven rows below, so its rows must stay in front and this
// count must change with them.
constexpr size_t kInTimerSourceCount = 7;
// Each enable word joins the disable word's bit with the acknowledge word: for source 6, 0x40 |
// 0x80000000 = 0x80000040. Rows are served from the top, so a status word of 0x140 serves source 6
// before source 8. Source 15 has no acknowledge word, and no write follows its listeners.
constexpr tKRX9InterruptSource kAnalogInputSources[] = {
    // The input timer's.
    {6, 0x80000040, 0x40, 0x80000000},
    {7, 0x40000200, 0x200, 0x40000000},
    {9, 0x01000001, 0x1, 0x01000000},
    {10, 0x02000002, 0x2, 0x02000000},
    {11, 0x04000004, 0x4, 0x04000000},
    {12, 0x08000008, 0x8, 0x08000000},
    {14, 0x20000020, 0x20, 0x20000000},
    // The engine's own, which the timer's registers command too.
    {8, 0x00400100, 0x100, 0x00400000},
    {13, 0x10000010, 0x10, 0x10000000},
    {15, 0x00000080, 0x80, 0},
};

// The order of service is not numeric: a status word of 0x2200 serves source 13 first, then source
// 9.
constexpr tKRX9InterruptSource kOutTimerSources[] = {
    {13, 0x20000020, 0x20, 0x20000000},  //
    {9, 0x00010200, 0x200, 0x00010000},  //
    {10, 0x01000001, 0x1, 0x01000000},   //
    {15, 0x00000100, 0x100, 0},          //
    {11, 0x02000002, 0x2, 0x02000000},   //
    {14, 0x00800040, 0x40, 0x00800000},  //
    {12, 0x04000004, 0x4, 0x04000000},
};

// Leaves the enable and disable words 0, which makes enableSource() refuse the source with
// kBadState in both directions. acknowledgedBy(1, 31) gives {1, 0, 0, 0x80000000}.
constexpr tKRX9InterruptSource acknowledgedBy(u32 number, u32 bit) { return {number, 0, 0, 1u << bit}; }

// Source 0 has no command at all, but its row is needed: handleInterrupt() looks only at listed
// sources, so without the row its listeners would not be told.
constexpr tKRX9InterruptSource kCounterSources[] = {
    {0, 0, 0, 0},           acknowledgedBy(1, 31), acknowledgedBy(2, 30),  acknowledgedBy(3, 19),
    acknowledgedBy(4, 21),  acknowledgedBy(5, 22), acknowledgedBy(6, 29),  acknowledgedBy(7, 27),
    acknowledgedBy(8, 28),  acknowledgedBy(9, 20), acknowledgedBy(10, 26), acknowledgedBy(11, 25),
    acknowledgedBy(12, 24),
};

constexpr tKRX9InterruptSource kGeneralSources[] = {acknowledgedBy(0, 16), acknowledgedBy(1, 17)};

// The explicit count stops the span before the engine's own rows. This table therefore ignores
// bits 8, 13 and 15 of a status word and refuses commands for those sources.
constexpr tInterruptSourceTable kInTimer{.sources = {kAnalogInputSources, kInTimerSourceCount},
                                         .commandRegister = 0x2C,
                                         .disableRegister = 0x30,
                                         .enableOrigin = {kInTimerSource, __LINE__},
                                         .disableOrigin = {kInTimerSource, __LINE__},
                                         .acknowledgeOrigin = {kInTimerSource, __LINE__}};
constexpr tInterruptSourceTable kAnalogInput{.sources = kAnalogInputSources,
                                             .commandRegister = 0x2C,
                                             .disableRegister = 0x30,
                                             .enableOrigin = {kAnalogInputSource, __LINE__},
                                             .disableOrigin = {kAnalogInputSource, __LINE__},
                                             .acknowledgeOrigin = {kAnalogInputSource, __LINE__}};
// 0x2C is the disable register here but the command register of the input timer, so offsets cannot
// be carried over from one table to the other.
constexpr tInterruptSourceTable kOutTimer{.sources = kOutTimerSources,
                                          .commandRegister = 0x28,
                                          .disableRegister = 0x2C,
                                          .enableOrigin = {kOutTimerSource, __LINE__},
                                          .disableOrigin = {kOutTimerSource, __LINE__},
                                          .acknowledgeOrigin = {kOutTimerSource, __LINE__}};
// The disable register keeps its default of 0 and is not written: each row has an enable word of
// 0, which enableSource() refuses before it picks a register. The same holds for kGeneral.
constexpr tInterruptSourceTable kCounter{.sources = kCounterSources,
                                         .commandRegister = 0x2C,
                                         .enableOrigin = {kCounterSource, __LINE__},
                                         .disableOrigin = {kCounterSource, __LINE__},
                                         .acknowledgeOrigin = {kCounterSource, __LINE__}};
constexpr tInterruptSourceTable kGeneral{.sources = kGeneralSources,
                                         .commandRegister = 0x70,
                                         .enableOrigin = {kGeneralSource, __LINE__},
                                         .disableOrigin = {kGeneralSource, __LINE__},
                                         .acknowledgeOrigin = {kGeneralSource, __LINE__}};

}  // namespace

tKRX9InTimerInterruptDispatcher::tKRX9InTimerInterruptDispatcher(tInTimer& timer)
    : tKRX9InTimerInterruptDispatcher(timer, kInTimer) {}

// Lets the analog input dispatcher bring its longer table while the bus and base still come from
// the timer.
tKRX9InTimerInterruptDispatcher::tKRX9InTimerInterruptDispatcher(tInTimer& timer, const tInterruptSourceTable& table)
    : tInterruptSourceDispatcher(timer.getBus(), timer.getBase(), table) {}

// The engine's sources are commanded through its embedded timer's registers, hence the timer's
// base. Both sets of sources lie in one status word, so a single dispatcher serves them.
tKRX9AIInterruptDispatcher::tKRX9AIInterruptDispatcher(tAI& engine)
    : tKRX9InTimerInterruptDispatcher(engine.inTimer, kAnalogInput) {}

tKRX9OutTimerInterruptDispatcher::tKRX9OutTimerInterruptDispatcher(tOutTimer& timer)
    : tInterruptSourceDispatcher(timer.getBus(), timer.getBase(), kOutTimer) {}

tKRX9CounterInterruptDispatcher::tKRX9CounterInterruptDispatcher(tCounter& counter)
    : tInterruptSourceDispatcher(counter.getBus(), counter.getBase(), kCounter) {}

tKRX9GeneralInterruptDispatcher::tKRX9GeneralInterruptDispatcher(tBrdServices& boardServices)
    : tInterruptSourceDispatcher(boardServices.getBus(), boardServices.getBase(), kGeneral) {}

}  // namespace nQelPellam100
