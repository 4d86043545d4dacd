// The program's operator new and delete, over the per-thread block cache. The other forms (arrays,
// nothrow, sized arrays) call these by the standard library's default definitions; the aligned
// forms keep the library's own. Sanitizer builds keep the standard operators, so that their checks
// see every new and delete.

#include "Common/Memory/StandardAllocator.h"

#if !VELMORA_STANDARD_ALLOCATOR

#include <new>

#include "Common/Memory/SmallBlocks.h"

void* operator new(std::size_t size) {
    for (;;) {
        if (void* block = nsMemory::TakeBlock(size)) return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* block) noexcept { nsMemory::GiveBack(block); }

void operator delete(void* block, std::size_t size) noexcept { nsMemory::GiveBackSized(block, size); }

#endif
