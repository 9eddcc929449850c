#pragma once

#include "drivers/base/control_codes.h"
#include "host/plugged_module.h"
#include "platform/hosted/resources/global_pool.h"
#include "tests/support/supervisor_fixture.h"

#include <deque>

/// The loaded module with one device plugged in and its driver attached, but not open. For tests/drivers and
/// tests/system.
class tDeviceFixture : public tModuleFixture {
 protected:
  using tBytes = std::vector<u8>;

  explicit tDeviceFixture(std::string_view model, bool simulated = false) : module(*host::findModel(model), simulated) {
    tStatus2 status;
    module.attach(status);
    EXPECT_EQ(status.getCode(), kSuccess);
  }
  ~tDeviceFixture() override {
    releaseHeld();
    module.deleteDriver();
    EXPECT_EQ(hosted::publishedResourceCount(), 0u);
  }

  /// The output block is left in `reply`.
  tStatus2 control(u32 code, tBytes in = {}, size_t outSize = 0) {
    tStatus2 status;
    reply = module.control(code, status, std::move(in), tBytes(outSize));
    return status;
  }
  i32 codeOf(u32 code, tBytes in = {}, size_t outSize = 0) { return control(code, std::move(in), outSize).getCode(); }

  /// The open's own outcome, which a load failure is not.
  i32 open() { return codeOf(nQelVarnel100::nDriverControl::kOpenWithValue, packed(u32{1})); }
  i32 close() { return codeOf(nQelVarnel100::nDriverControl::kClose); }

  /// Reserves a resource and gives it back at once. Null unless it is there, free and a T.
  template <class T = nQelRokkel100::iResourcePool>
  T* find(std::string_view name, i32 number, tStatus2& status) {
    auto identifier = module.identifier(name, number);
    auto* const pool = nQelRokkel100::tResourcePool::instance(status);
    auto* const leaf = pool->reserveResource(identifier, nullptr, status);
    pool->releaseResource(identifier, nullptr, status);
    return nQelLisk100::objectCast<T>(leaf);
  }
  template <class T>
  T& get(std::string_view name, i32 number = 0) {
    tStatus2 status;
    T* const leaf = find<T>(name, number, status);
    if (leaf == nullptr) throw std::runtime_error(std::string(name) + ": " + std::to_string(status.getCode()));
    return *leaf;
  }
  /// What a task is told that wants the resource.
  i32 reservation(std::string_view name, i32 number = 0) {
    tStatus2 status;
    find(name, number, status);
    return status.getCode();
  }

  /// Reserves a resource for a task of its own, which keeps it until `releaseHeld`. What that task was told; the
  /// pool that it holds is left in `heldPool`. A second identifier, which must outlive the reservation, tells the pool
  /// what part is wanted.
  i32 hold(std::string_view name, i32 number = 0, nQelRokkel100::iResourceIdentifier* part = nullptr) {
    tStatus2 status;
    tHolder& holder = held_.emplace_back(module.identifier(name, number));
    holder.identifier.setNextIdentifier(part, status);
    heldPool = nQelRokkel100::tResourcePool::instance(status)->reserveResource(holder.identifier, &holder.task, status);
    if (heldPool == nullptr) held_.pop_back();
    return status.getCode();
  }
  /// Last first.
  void releaseHeld() {
    for (; !held_.empty(); held_.pop_back()) {
      tStatus2 status;
      nQelRokkel100::tResourcePool::instance(status)->releaseResource(held_.back().identifier, &held_.back().task,
                                                                      status);
      EXPECT_EQ(status.getCode(), kSuccess) << "giving back what a task held";
    }
  }

  host::tPluggedModule module;
  model::tBoard& board = module.board;
  tBytes reply;
  nQelRokkel100::iResourcePool* heldPool = nullptr;

 private:
  struct tHolder {
    explicit tHolder(nQelRokkel100::tGeneralIdentifier identifier) : identifier(std::move(identifier)) {}
    nQelRokkel100::tGeneralIdentifier identifier;
    hosted::tTask task;
  };

  std::deque<tHolder> held_;
};
