#pragma once

// Builds under AddressSanitizer or ThreadSanitizer keep the standard allocator as it is, so that their
// checks see every allocation: the programs' operator new and delete, their malloc settings and the
// heap warm-up are left out of them.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMORA_STANDARD_ALLOCATOR 1
#else
#define VELMORA_STANDARD_ALLOCATOR 0
#endif
