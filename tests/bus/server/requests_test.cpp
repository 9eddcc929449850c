/*
 * Sends byte-encoded requests to a tRegiMarshal and checks the status code, the reply bytes and
 * what reached the hardware side. Two register maps share one recording bus, while the fake memory
 * and storage map log their calls in a common list, so a test can tell a cached access from one
 * that went through. A request passes from send or ask through sendBytes to handleRequest, with
 * one parameter block for input and one for output. The last tests run one table of well-formed
 * requests through truncation, failed allocations and null blocks.
 */
#include <qel/resources/parameter_block.h>

#include "bus/server/publication.h"
#include "platform/hosted/kernel/heap.h"
#include "regmaps/modules/pxie8676_by_id/teds.h"
#include "regmaps/modules/resampling/clocking_control.h"
#include "tests/bus/server/published_fakes.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"
#include "tests/support/wire.h"

namespace nQelPellam100 {
namespace {

using namespace nRegisterAccess;
using testing::ElementsAre;
using testing::IsEmpty;
using tWire = std::vector<u8>;

// A by-identifier map at 0x200, and a register-object map at 0x40.
constexpr char kTeds[] = "TedsRegMap";
// kControl and kByteCount reach the same register, at 0x200 + 0x84. The first covers it whole and
// the second its field from bit 3 up, so a byte count of 5 reads back through kControl as 5 << 3 =
// 0x28.
constexpr u32 kControl = 0x8082C637;
constexpr u32 kByteCount = 0x3082C637;
constexpr u32 kState = 0x80AEC009;
// An array register: element n lies at 0x200 + 4 * n, so element 3 is written at 0x20C.
constexpr u32 kBuffer = 0x80FEB1A2;
constexpr char kClocking[] = "tClockingControlRegMap_Ver9.1.0f0";
// Resolves to the register at 0x40 + 8 = 0x48, where a 1 written through this identifier arrives
// as 0x1000, bit 12.
constexpr u32 kReferenceMode = 0x0C000008;

constexpr u32 kKey = tFakeStorageMap::kKey;

class Requests : public tPlatformFixture {
 protected:
  Requests() {
    // Dirty marks left from construction would add writes to an unforced flush, so the clocking
    // registers start clean and the bus record shows just what a test changed.
    for (tRegister* entry : clocking.getRegisters()) entry->clearDirty();
    registerWithMarshal(teds, server, status);
    registerWithMarshal(clocking, server, status);
    server.registerMemory(memory, "flash", status);
    server.registerStorageMap(storage, "cal", status);
    EXPECT_EQ(status.getCode(), kSuccess);
  }

  /// The status code; the reply is left in `reply`.
  i32 sendBytes(u32 code, const tWire& request) {
    // An error left by the previous request must not colour the next result, so each request
    // starts from a released status.
    releaseStatus2(status);
    // The server gets 1024 zeroed bytes of room, and the reply is cut afterwards to what it wrote.
    // An empty reply therefore means that nothing was written.
    reply.assign(1024, 0);
    tDelegatingControlParameterBlock input(request.data(), request.size());
    tDelegatingControlParameterBlock output(reply.data(), reply.size());
    server.handleRequest(code, handled, &input, &output, status);
    reply.resize(output.getWrittenSize());
    return status.getCode();
  }
  i32 send(u32 code, const auto&... items) { return sendBytes(code, wire(items...)); }
  /// The reply to a request that must succeed.
  tWire ask(u32 code, const auto&... items) {
    // A warning fails this check too, so requests that should end in one go through send. A
    // mismatch does not stop the test, and the reply is returned either way.
    EXPECT_EQ(send(code, items...), kSuccess) << std::hex << code;
    return reply;
  }
  // Hands over the calls logged so far and leaves the list empty, so that the next check sees just
  // what follows.
  tCalls takeCalls() { return std::exchange(calls, {}); }

  // The order of these members matters. The status and the bus come before the maps built with
  // them, and the call list before the two fakes. The server comes after everything registered
  // with it, so it is destroyed first.
  tStatus2 status;
  tRecordingBus bus;
  tPXIe8676_TedsRegMap teds{bus};
  tClockingControlRegMap clocking{bus, 0x40, status};
  tCalls calls;
  tFakeMemory memory{calls};
  tFakeStorageMap storage{calls};
  tRegiMarshal server;
  bool handled = false;
  tWire reply;
};

TEST_F(Requests, VersionAndLists) {
  EXPECT_EQ(ask(kGetProtocolVersion), wire(4));
  EXPECT_TRUE(handled);
  EXPECT_EQ(ask(kListRegisterMaps), wire("TedsRegMap\ttClockingControlRegMap"));
  // The list is 10 characters, a tab and 22 more, which makes 33; no terminator is counted.
  EXPECT_EQ(ask(kGetRegisterMapListLength), wire(33));
  EXPECT_EQ(ask(kListMemories), wire("flash"));
  EXPECT_EQ(ask(kGetMemoryListLength), wire(5));
  EXPECT_EQ(ask(kListStorageMaps), wire("cal"));
  EXPECT_EQ(ask(kGetStorageMapListLength), wire(3));
  server.clear(status);
  EXPECT_EQ(ask(kListRegisterMaps), wire(""));
}

// A code in the server's range that has no operation succeeds with an empty reply, and `handled`
// stays false. The range spans 100 codes, from 0x122BD204 to 0x122BD267.
TEST_F(Requests, ReservedCodesSucceedAndDoNothing) {
  EXPECT_THAT(ask(0x122BD21F), IsEmpty());
  EXPECT_FALSE(handled);
  EXPECT_TRUE(isServerCode(0x122BD204 + 99));
  EXPECT_FALSE(isServerCode(0x122BD204 + 100));
  EXPECT_FALSE(isServerCode(0x122BD203));
}

TEST_F(Requests, FieldsGoThroughTheCacheAsTheFlagsSay) {
  // With kSetOnly the 5 stays in the cache: a kGetOnly read of the whole register shows it as
  // 0x28, and the bus stays idle.
  ask(kWriteField, kTeds, kByteCount, 5, kSetOnly);
  EXPECT_EQ(ask(kReadField, kTeds, kControl, kGetOnly), wire(0x28));
  EXPECT_THAT(bus.take(), IsEmpty());
  // These three requests cause one write. The first flush sends the dirty register, the second
  // finds it clean, and writing the same 5 again changes nothing.
  ask(kFlushRegister, kTeds, kControl, 0);
  ask(kFlushRegister, kTeds, kControl, 0);
  ask(kWriteField, kTeds, kByteCount, 5, 0);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x284, 0x28)));
  // kForce sends a clean register and an unchanged value all the same, hence two equal writes.
  ask(kFlushRegister, kTeds, kControl, kForce);
  ask(kWriteField, kTeds, kByteCount, 5, kForce);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x284, 0x28), W32(0x284, 0x28)));

  bus.answers[0x288] = 1;
  EXPECT_EQ(ask(kReadField, kTeds, kState, 0), wire(1));
  bus.answers[0x288] = 2;
  // A refresh without kGetOnly still reads the register, as the cached 2 proves, but ends in a
  // warning. The first read and the two refreshes make three bus accesses; the kGetOnly read adds
  // none.
  EXPECT_EQ(send(kRefreshRegister, kTeds, kState, 0), kRefreshFlagMissingWarning);
  EXPECT_EQ(ask(kReadField, kTeds, kState, kGetOnly), wire(2));
  ask(kRefreshRegister, kTeds, kState, kGetOnly);
  EXPECT_EQ(bus.take().size(), 3u);
}

TEST_F(Requests, IndexedFormsReachOneElement) {
  ask(kWriteFieldAt, kTeds, kBuffer, u64{2}, u64{0x11}, 0);
  ask(kWriteFieldAt, kTeds, kBuffer, u64{2}, u64{0x11}, kForce);
  // Element 3 waits in the cache until its own flush below. Element 4 was never set, so its forced
  // flush sends 0.
  ask(kWriteFieldAt, kTeds, kBuffer, u64{3}, u64{0x22}, kSetOnly);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x208, 0x11), W32(0x208, 0x11)));
  ask(kFlushRegisterAt, kTeds, kBuffer, u64{3}, 0);
  ask(kFlushRegisterAt, kTeds, kBuffer, u64{4}, kForce);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x20C, 0x22), W32(0x210, 0)));

  // These answers differ from the cached 0x11 and 0x22, so each result shows its source: kGetOnly
  // returns the cache, no flag reads the bus, and a refresh puts the bus value into the element.
  bus.answers = {{0x208, 0x33}, {0x20C, 0x44}};
  EXPECT_EQ(ask(kReadFieldAt, kTeds, kBuffer, u64{2}, kGetOnly), wire(u64{0x11}));
  EXPECT_EQ(ask(kReadFieldAt, kTeds, kBuffer, u64{2}, 0), wire(u64{0x33}));
  EXPECT_EQ(send(kRefreshRegisterAt, kTeds, kBuffer, u64{3}, 0), kRefreshFlagMissingWarning);
  EXPECT_EQ(teds.buffer[3].get(), 0x44u);
}

TEST_F(Requests, RegisterObjectMapsTranslateTheIdentifier) {
  ask(kWriteField, kClocking, kReferenceMode, 1, 0);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x48, 0x1000)));
  // Asking for version 10.0.0 of a map registered as 9.1.0 is a warning, not a refusal, so the
  // reply still carries the value. An older request is refused, as the table of refusals below
  // shows.
  EXPECT_EQ(send(kReadField, "tClockingControlRegMap_Ver10.0.0f0", kReferenceMode, kGetOnly),
            kRequestedVersionTooNewWarning);
  EXPECT_EQ(reply, wire(1));
}

TEST_F(Requests, FieldLayout) {
  // The register has three fields, with masks for bits 0 to 2, 3 to 8 and 9 to 14. The second is
  // the one that kByteCount writes.
  EXPECT_EQ(ask(kGetFieldLayout, kTeds, kControl), wire(3, tWire{1, 1, 1}, u64{0x7}, u64{0x1F8}, u64{0x7E00}));
}

TEST_F(Requests, Memories) {
  EXPECT_EQ(ask(kGetMemorySize, "flash"), wire(16));
  // kSetOnly wins over kForce here: the fake logs setBytes, with no forced write.
  ask(kWriteMemory, "flash", 2, 2, tWire{1, 2}, kSetOnly | kForce);
  ask(kWriteMemory, "flash", 4, 1, tWire{3}, 0);
  ask(kWriteMemory, "flash", 5, 1, tWire{4}, kForce);
  // The read starts at offset 1, one byte before the first write, so an untouched 0 precedes the 1
  // and 2.
  EXPECT_EQ(ask(kReadMemory, "flash", 1, 3, kGetOnly), (tWire{0, 1, 2}));
  EXPECT_EQ(ask(kReadMemory, "flash", 4, 2, 0), (tWire{3, 4}));
  EXPECT_THAT(calls, ElementsAre("setBytes", "writeBytes", "writeBytes forced", "getBytes", "readBytes"));

  // The memory has 16 bytes, so one byte is left at offset 15. A short read is an error, and the
  // byte that was there is not sent.
  EXPECT_EQ(send(kReadMemory, "flash", 15, 2, 0), kShortMemoryRead);
  EXPECT_THAT(reply, IsEmpty());
}

TEST_F(Requests, ASizeFromTheToolReservesNoMoreThanTheRequestCanCarry) {
  // Each request claims far more data than it carries or the target holds. Writes are refused
  // before the fake is called, whereas a read reaches the memory, which then delivers too little.
  // 0xFFFF elements of 0xFFFF bytes make 0xFFFE0001, which still fits in 32 bits, so that refusal
  // does not depend on a wrapped product.
  const struct {
    u32 code;
    tWire request;
    i32 error;
    std::vector<std::string> calls{};
  } cases[] = {
      {kWriteMemory, wire("flash", 0, 0xFFFFFFFF, tWire{1, 2}, 0), kBadState},
      {kReadMemory, wire("flash", 0, 0xFFFFFFFF, 0), kShortMemoryRead, {"readBytes"}},
      {kReadMemory, wire("flash", 0xFFFFFFFF, 0xFFFFFFFF, kGetOnly), kShortMemoryRead, {"getBytes"}},
      {kSetElements, wire("cal", kKey, 0xFFFF, 0xFFFF, tWire{1, 2}, kSetOnly), kBadState},
      {kGetElements, wire("cal", kKey, 0xFFFF, 0xFFFF, kGetOnly), kElementOutOfRange},
      {kGetElements, wire("cal", kKey, 1, 0x80000000, kGetOnly), kElementSizeMismatch},
  };
  for (const auto& refusal : cases) {
    SCOPED_TRACE(&refusal - cases);
    hosted::forgetLargestBlockRequested();
    EXPECT_EQ(sendBytes(refusal.code, refusal.request), refusal.error);
    // The limit is the larger of the request and the 16-byte memory, so a buffer sized from the
    // claimed count would exceed it.
    EXPECT_LE(hosted::largestBlockRequested(), std::max<size_t>(refusal.request.size(), memory.bytes.size()));
    EXPECT_THAT(reply, IsEmpty());
    EXPECT_EQ(takeCalls(), refusal.calls);
  }

  // Data that the block carries in full grow the vector no further than their count.
  memory.bytes.resize(600);
  const tWire data(600, 7);
  hosted::forgetLargestBlockRequested();
  ask(kWriteMemory, "flash", 0, 600, data, kSetOnly);
  EXPECT_LE(hosted::largestBlockRequested(), data.size());
  EXPECT_EQ(memory.bytes, data);
}

TEST_F(Requests, StorageMaps) {
  EXPECT_EQ(ask(kGetElementCount, "cal", kKey), wire(3));
  EXPECT_EQ(ask(kGetElementSize, "cal", kKey), wire(2));
  ask(kSetElements, "cal", kKey, 2, 2, tWire{1, 2, 3, 4}, kSetOnly);
  // The map holds three elements of two bytes. Two of them were set above, so the third comes back
  // as zeros.
  EXPECT_EQ(ask(kGetElements, "cal", kKey, 3, 2, kGetOnly), (tWire{1, 2, 3, 4, 0, 0}));
}

TEST_F(Requests, FlushingByName) {
  teds.reg084.set(1, status);
  ask(kFlushByName, "*", 1);
  EXPECT_THAT(takeCalls(), ElementsAre("flushAll forced", "commit forced"));
  // A forced flush also sends registers that nobody changed, such as 0x48 with its 0, next to the
  // one set above.
  EXPECT_THAT(bus.take(), testing::IsSupersetOf({W32(0x284, 1), W32(0x27C, 0), W32(0x48, 0)}));

  // Any value forces a register map, but only 1 the others.
  server.registerMemory(memory, kTeds, status);
  server.registerStorageMap(storage, kTeds, status);
  // The name now belongs to a register map, a memory and a storage map, and a single flush reaches
  // all three. With the value 2 the map sends its 33 writes although nothing in it is dirty, while
  // the two fakes see unforced calls.
  ask(kFlushByName, kTeds, 2);
  EXPECT_THAT(takeCalls(), ElementsAre("flushAll", "commit"));
  EXPECT_EQ(bus.take().size(), 33u);

  teds.reg084.set(2, status);
  ask(kFlushRegisterMap, kTeds, 0);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x284, 2)));
  clocking.configuration.setSetting(7, status);
  ask(kFlushRegisterMap, "*", 0);
  EXPECT_THAT(bus.take(), testing::Contains(W32(0x48, 7)));

  ask(kFlushMemory, "flash", 4, 8, 1);
  // The wildcard ignores the range and flushes whole memories. The fakes are registered under two
  // names each, so the log shows two flushAll calls here and two commits for the last request.
  ask(kFlushMemory, "*", 4, 8, 0);
  ask(kFlushStorageMap, "cal", 1);
  ask(kFlushStorageMap, "*", 2);
  EXPECT_THAT(takeCalls(),
              ElementsAre("flushRange 4+8 forced", "flushAll", "flushAll", "commit forced", "commit", "commit"));

  // Register maps are flushed before memories and storage maps, so a bus failure ends the request
  // with neither fake called.
  bus.failure = kInaccessible;
  EXPECT_EQ(send(kFlushByName, "*", 1), kInaccessible);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(Requests, RefusalsHaveADescriptionNoReplyAndNoEffect) {
  // `file` is the source name expected in the status; an empty one is not compared. The wildcard
  // serves flushes, not reads. Index 1 << 24 is refused by the wrapper, while 0xFFFFFF gets past
  // that check and fails as inaccessible. 0x80000001 elements of 2 bytes would wrap to 2 in 32
  // bits, the size of one element, and must still be out of range.
  const struct {
    u32 code;
    tWire request;
    i32 error;
    std::string_view file = "tregimarshal";
  } cases[] = {
      {kFlushByName, wire("none", 1), kNameNotFound},
      {kFlushRegisterMap, wire("flash", 1), kRegisterMapNotFound, "tRegiMarshal"},
      {kFlushMemory, wire("cal", 0, 1, 1), kMemoryNotFound},
      {kFlushStorageMap, wire(kTeds, 1), kStorageMapNotFound, "tRegiMarshal"},
      {kReadField, wire("*", kState, 0), kRegisterMapNotFound},
      {kGetMemorySize, wire("flash_Ver0.0.0d0"), kMemoryNotFound},
      {kGetElementCount, wire("none", kKey), kStorageMapNotFound},
      {kWriteField, wire("tClockingControlRegMap", kReferenceMode, 1, 0), kRequestedVersionTooOld},
      {kWriteField, wire("TedsRegMap_Verbose", kControl, 1, 0), kBadVersionText, ""},
      {kWriteField, wire(kClocking, 0x100, 1, 0), kBadSelector, ""},
      {kReadFieldAt, wire(kTeds, kBuffer, u64{1} << 24, 0), kMapOperationNotSupported, "tAtomicRegMapWrapper"},
      {kReadFieldAt, wire(kTeds, kBuffer, u64{0xFFFFFF}, 0), kInaccessible, ""},
      {kWriteFieldAt, wire(kClocking, kReferenceMode, u64{0}, u64{1}, 0), kMapOperationNotSupported, "iRegMap"},
      {kGetFieldLayout, wire(kClocking, kReferenceMode), kMapOperationNotSupported, "iRegMap"},
      {kGetFieldLayout, wire(kTeds, 0), kUnsupportedOperation, ""},
      {kSetElements, wire("cal", kKey, 1, 2, tWire{1, 2}, kGetOnly), kTransferFlagMissing},
      {kGetElements, wire("cal", kKey, 1, 2, kSetOnly), kTransferFlagMissing},
      {kGetElements, wire("cal", kKey, 0x80000001, 2, kGetOnly), kElementOutOfRange, ""},
      {kGetElementSize, wire("cal", 0), kFieldNotFound, ""},
  };
  for (const auto& refusal : cases) {
    SCOPED_TRACE(&refusal - cases);
    EXPECT_EQ(sendBytes(refusal.code, refusal.request), refusal.error);
    EXPECT_TRUE(refusal.file.empty() || refusal.file == status.getFile()) << status.getFile();
    EXPECT_NE(status.getDescription(), nullptr);
    EXPECT_THAT(reply, IsEmpty());
    EXPECT_THAT(bus.take(), IsEmpty());
    EXPECT_THAT(calls, IsEmpty());
  }
}

/// A well-formed request for each code that has arguments, by the number that a tool sends.
std::map<u32, tWire> soundRequests() {
  // The codes are written as numbers, so renumbering a constant in the server makes these tests
  // fail. Codes without arguments have no entry; looking one up with operator[] yields the empty
  // request that they need.
  return {
      {0x122BD205, wire("*", 1)},
      {0x122BD206, wire(kTeds, kControl, 1, kForce)},
      {0x122BD207, wire(kTeds, kState, 0)},
      {0x122BD208, wire("flash", 0, 2, tWire{1, 2}, 0)},
      {0x122BD209, wire("flash", 0, 2, 0)},
      {0x122BD20E, wire("flash")},
      {0x122BD20F, wire(kTeds, kControl, kForce)},
      {0x122BD210, wire(kTeds, kState, kGetOnly)},
      {0x122BD211, wire("*", 1)},
      {0x122BD212, wire("*", 0, 0, 1)},
      {0x122BD213, wire("*", 1)},
      {0x122BD216, wire("cal", kKey)},
      {0x122BD217, wire("cal", kKey, 1, 2, tWire{1, 2}, kSetOnly)},
      {0x122BD218, wire("cal", kKey, 1, 2, kGetOnly)},
      {0x122BD219, wire("cal", kKey)},
      {0x122BD21A, wire(kTeds, kBuffer, u64{1}, u64{1}, kForce)},
      {0x122BD21B, wire(kTeds, kBuffer, u64{1}, 0)},
      {0x122BD21C, wire(kTeds, kBuffer, u64{1}, kForce)},
      {0x122BD21D, wire(kTeds, kBuffer, u64{1}, kGetOnly)},
      {0x122BD21E, wire(kTeds, kControl)},
  };
}

TEST_F(Requests, ARequestCutShortAnywhereIsAnErrorAndChangesNothing) {
  // The pair is copied, so the request can lose its last byte again and again, down to none, and
  // each shorter form is sent.
  for (auto [code, request] : soundRequests()) {
    while (!request.empty()) {
      request.pop_back();
      ASSERT_EQ(sendBytes(code, request), kBadState) << std::hex << code << " of " << request.size() << " bytes";
      ASSERT_THAT(reply, IsEmpty());
    }
  }
  EXPECT_THAT(bus.take(), IsEmpty());
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(Requests, EachSurvivesAFailedAllocation) {
  auto requests = soundRequests();
  for (u32 code = 0x122BD205; code <= 0x122BD21E; ++code) {
    failEachAllocation([&] {
      EXPECT_THAT(sendBytes(code, requests[code]), testing::AnyOf(kSuccess, kMemoryFull)) << std::hex << code;
      // Tells failEachAllocation whether this run got through; kMemoryFull is the one error
      // accepted along the way.
      return status.isSuccess();
    });
  }
}

TEST_F(Requests, EachNeedsJustTheBlocksThatItUses) {
  auto requests = soundRequests();
  for (u32 code = 0x122BD204; code <= 0x122BD21E; ++code) {
    SCOPED_TRACE(code - 0x122BD204);
    const tWire& request = requests[code];
    // This complete run also leaves the reply at its true size, which tells the checks below
    // whether the code needs an output block.
    ASSERT_EQ(sendBytes(code, request), kSuccess);
    tDelegatingControlParameterBlock input(request.data(), request.size());
    // Without an output block, a request fails just when it has something to reply. The second
    // call swaps the roles: without an input block, it fails just when it has arguments.
    server.handleRequest(code, handled, &input, nullptr, status);
    EXPECT_EQ(status.getCode(), reply.empty() ? kSuccess : kNullArgument);
    releaseStatus2(status);
    tDelegatingControlParameterBlock output(reply.data(), reply.size());
    server.handleRequest(code, handled, nullptr, &output, status);
    EXPECT_EQ(status.getCode(), request.empty() ? kSuccess : kNullArgument);
  }
}

}  // namespace
}  // namespace nQelPellam100
