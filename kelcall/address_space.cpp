/*
 * Tests whether blocks can be held at once by reserving an address range for each, then giving
 * them all back. The ranges are inaccessible and never written to, so the test costs addresses
 * rather than memory.
 */
#include "kelcall/address_space.h"

#include <stddef.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

/* The host's record, its guard page and the allocator's rounding, on top
** of each block's own bytes. */
static const uint64_t kBlockSlack = 1u << 16;

static void *Reserve(size_t size) {
#if defined(_WIN32)
  return VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
#else
  void *block = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
#endif
}

static void Release(void *block, size_t size) {
#if defined(_WIN32)
  (void)size;
  VirtualFree(block, 0, MEM_RELEASE);
#else
  munmap(block, size);
#endif
}

bool RoomForBlocks(const std::vector<uint64_t> &sizes) {
  std::vector<void *> blocks;
  std::vector<size_t> lengths;
  bool room = true;
  for (uint64_t size : sizes) {
    uint64_t wanted = size + kBlockSlack;
    // In a 32-bit process size_t is narrower than the sum, and the cast below would cut a larger
    // one short.
    if (wanted > static_cast<uint64_t>(static_cast<size_t>(-1))) {
      room = false;
      break;
    }
    void *block = Reserve(static_cast<size_t>(wanted));
    if (block == nullptr) {
      room = false;
      break;
    }
    blocks.push_back(block);
    lengths.push_back(static_cast<size_t>(wanted));
  }
  // Runs after a failure too, releasing what was reserved before it. Releasing inside the first
  // loop would test the blocks singly, not together.
  for (size_t index = 0; index < blocks.size(); ++index) Release(blocks[index], lengths[index]);
  return room;
}

int AddressBits() { return static_cast<int>(sizeof(void *) * 8); }
