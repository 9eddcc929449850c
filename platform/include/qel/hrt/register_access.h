#pragma once

#include <qel/types.h>

#include <concepts>
#include <type_traits>

// Every access to a device register passes through readRegister or writeRegister. Each is performed exactly once, at
// its own width and in program order.

extern "C" u64 hrtReadDeviceRegister(const volatile void* address, u32 bytes);
extern "C" void hrtWriteDeviceRegister(volatile void* address, u32 bytes, u64 value);

/// Devices are mapped into the upper half of the address space, which a process cannot touch: a stray pointer faults.
[[gnu::always_inline]] inline bool isDeviceAddress(const volatile void* address) {
  return reinterpret_cast<std::intptr_t>(address) < 0;
}

/// Orders all earlier stores, to registers or to DMA memory, before any later access.
[[gnu::always_inline]] inline void fullFence() {
#if defined(__x86_64__)
  // The word keeps its value. It lies clear of the top of the stack, so that a return need not wait for it.
  asm volatile("lock orl $0, -64(%%rsp)" ::: "memory", "cc");
#else
  __sync_synchronize();
#endif
}

template <std::unsigned_integral T>
[[gnu::always_inline]] inline T readRegister(const volatile void* address) {
  if (isDeviceAddress(address)) return static_cast<T>(hrtReadDeviceRegister(address, sizeof(T)));
  return __atomic_load_n(static_cast<const volatile T*>(address), __ATOMIC_RELAXED);
}

/// The width is always written out: `writeRegister<u16>(address, value)`.
template <std::unsigned_integral T>
[[gnu::always_inline]] inline void writeRegister(volatile void* address, std::type_identity_t<T> value) {
  if (isDeviceAddress(address)) {
    hrtWriteDeviceRegister(address, sizeof(T), value);
  } else {
    __atomic_store_n(static_cast<volatile T*>(address), value, __ATOMIC_RELAXED);
  }
  fullFence();
}
