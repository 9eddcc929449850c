// What the compiler expects of a language runtime. Linked only into the shared library, where it stays local: whoever
// loads the module keeps its own operators.

#include <qel/hrt/halt.h>
#include <qel/hrt/memory.h>

#include <new>

// There is nothing to throw, so callers of the plain forms could not see a failure; the module's code uses `make`.
void* operator new(size_t size) { return _memNewUsingCRT(size, kObjectAllocation, nullptr); }
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, u32 flags, i32* status) noexcept { return _memNewUsingCRT(size, flags, status); }

void operator delete(void* block) noexcept { _memDelete(block); }
void operator delete(void* block, size_t) noexcept { _memDelete(block); }
void operator delete[](void* block) noexcept { _memDelete(block); }
void operator delete[](void* block, size_t) noexcept { _memDelete(block); }

extern "C" void __cxa_pure_virtual() { ssHalt("pure virtual function called"); }
