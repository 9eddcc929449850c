#pragma once

#include <qel/resources/resource_pool.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "drivers/pools/primitive_pools.h"
#include "platform/hosted/resources/task.h"
#include "primitives/primitive.h"
#include "tests/support/module_fixture.h"

/// A status that holds the code and, where the code has one, this origin.
MATCHER_P3(FailsAt, code, file, line, "") {
  *result_listener << "which holds " << arg.getCode() << " from " << arg.getFile() << ":" << arg.getLine();
  return arg.getCode() == code && std::string_view(arg.getFile()) == file && arg.getLine() == static_cast<u32>(line);
}

/// The same where the line is the raiser's own choice, which only its file word makes known.
MATCHER_P2(FailsIn, code, file, "") {
  *result_listener << "which holds " << arg.getCode() << " from " << arg.getFile();
  return arg.getCode() == code && std::string_view(arg.getFile()) == file;
}

/// The bytes of a parameter block: each value as wide as its type.
std::vector<u8> packed(auto... values) {
  std::vector<u8> bytes((size_t{0} + ... + sizeof(values)));
  [[maybe_unused]] u8* next = bytes.data();
  (..., (std::memcpy(next, &values, sizeof(values)), next += sizeof(values)));
  return bytes;
}

struct tControlReply {
  tStatus2 status;
  std::vector<u8> out;  // the whole block
};

/// A block of no bytes is left out.
inline tControlReply sendControl(nQelRokkel100::iPrimitiveSupervisor& supervisor, u32 code, std::vector<u8> in = {},
                                 u32 outSize = 0) {
  tControlReply reply{{}, std::vector<u8>(outSize)};
  nQelRokkel100::tDelegatingControlParameterBlock inBlock(in.data(), static_cast<u32>(in.size()));
  nQelRokkel100::tDelegatingControlParameterBlock outBlock(reply.out.data(), outSize);
  supervisor.control(code, in.empty() ? nullptr : &inBlock, outSize == 0 ? nullptr : &outBlock, reply.status);
  return reply;
}

/// A primitive, or the base of one, that notes its steps as "commit" and so on, and fails the one that it is told to.
class tRecordingSteps : public nQelPellam100::iTaskSteps {
 public:
  void commit(tStatus2& status) override { note("commit", status); }
  void arm(tStatus2& status) override { note("arm", status); }
  void start(tStatus2& status) override { note("start", status); }
  void stop(tStatus2& status) override { note("stop", status); }
  void disarm(tStatus2& status) override { note("disarm", status); }
  void uncommit(tStatus2& status) override { note("uncommit", status); }

  void note(std::string call, tStatus2& status) {
    if (status.isFatal()) return;
    if (call == failing) setTStatus2(status, kFirmwareFault);
    calls.push_back(std::move(call));
  }

  std::vector<std::string> calls;
  std::string failing;  // reports kFirmwareFault
};

/// The loaded module with a made-up device, whose resources a test publishes itself. At the end none may be held.
/// A `hosted::tTask` is declared after the primitives that it uses.
class tSupervisorFixture : public tModuleFixture {
 protected:
  using enum hosted::tTaskState;
  using tLeaf = nQelRokkel100::iLeafResourcePool;

  using tReply = tControlReply;

  ~tSupervisorFixture() override {
    EXPECT_FALSE(anyReserved());
    tStatus2 status;
    nQelRokkel100::tResourcePool::instance(status)->removeResource(nQelRokkel100::tGUIDIdentifier(device), status);
  }

  nQelRokkel100::tGeneralIdentifier identifier(std::string_view name, i32 number = 0) const {
    tStatus2 status;
    return {device, name, number, status};
  }

  /// Builds a pool from the arguments and publishes it.
  template <class tPool>
  tPool& publishPool(std::string_view name, i32 number, auto&&... arguments) {
    auto* pool = new tPool(std::forward<decltype(arguments)>(arguments)...);
    pools_.emplace_back(pool);
    tStatus2 status;
    nQelRokkel100::tResourcePool::instance(status)->addResource(identifier(name, number), pool, status);
    EXPECT_EQ(status.getCode(), kSuccess);
    return *pool;
  }

  /// Publishes a primitive for one task at a time, under the type that its supervisor reserves.
  template <class tPrimitive>
  tLeaf& publish(std::string_view name, std::type_identity_t<tPrimitive>* primitive, i32 number = 0) {
    return publishPool<nQelVarnel100::tExclusiveResourcePool<tPrimitive>>(name, number, primitive);
  }

  bool anyReserved() const {
    tStatus2 status;
    return std::ranges::any_of(pools_, [&](const auto& pool) { return !pool->isEmpty(status); });
  }

  /// Creates a supervisor by its name within the module's namespace; a failure fails the test.
  static nQelRokkel100::iPrimitiveSupervisor& add(hosted::tTask& task, const std::string& name,
                                                  const nQelRokkel100::iPrimitiveSettings& settings) {
    tStatus2 status;
    auto* supervisor = task.add("nQelVarnel100::" + name, settings, status);
    if (!supervisor) throw std::runtime_error("adding " + name + ": " + std::to_string(status.getCode()));
    return *supervisor;
  }

  static tStatus2 goTo(hosted::tTask& task, hosted::tTaskState state) {
    tStatus2 status;
    task.goTo(state, status);
    return status;
  }

  static tReply control(nQelRokkel100::iPrimitiveSupervisor& supervisor, u32 code, std::vector<u8> in = {},
                        u32 outSize = 0) {
    return sendControl(supervisor, code, std::move(in), outSize);
  }

  const nQelLisk100::tGUID device{1, 2, 3, 4};

 private:
  std::vector<std::unique_ptr<tLeaf>> pools_;
};
