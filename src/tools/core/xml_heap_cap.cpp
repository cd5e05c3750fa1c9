/*
 * Replaces libxml2's allocation functions with ones that keep a running byte count and refuse what
 * would exceed the cap. CapXmlHeap installs them; a malloc or a growing realloc asks Room first,
 * and a refusal sets a flag that stays up for XmlHeapCapReached.
 */
#include "tools/core/xml_heap_cap.h"

#include <libxml/xmlmemory.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace torvask {

namespace {

// Blocks allocated before the cap are freed through it too, so the count
// may go below zero: it is signed.
long long g_used = 0;
long long g_cap = 0;
bool g_reached = false;

// Measures the block as the allocator holds it, so that freeing takes off what allocating added;
// null counts as 0.
long long Usable(void* block) { return block ? static_cast<long long>(malloc_usable_size(block)) : 0; }

bool Room(std::size_t more) {
  if (g_used + static_cast<long long>(more) <= g_cap) return true;
  g_reached = true;
  return false;
}

void* CappedMalloc(std::size_t size) {
  if (!Room(size)) return nullptr;
  void* block = std::malloc(size);
  g_used += Usable(block);
  return block;
}

void CappedFree(void* block) {
  // The size must be read while the block still exists.
  g_used -= Usable(block);
  std::free(block);
}

void* CappedRealloc(void* block, std::size_t size) {
  const long long before = Usable(block);
  // Growing 1000 usable bytes to 1500 asks for 500 more; on refusal the old block stays valid and
  // counted.
  if (static_cast<long long>(size) > before && !Room(static_cast<std::size_t>(static_cast<long long>(size) - before)))
    return nullptr;
  void* moved = std::realloc(block, size);
  if (moved) g_used += Usable(moved) - before;
  return moved;
}

char* CappedStrdup(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(CappedMalloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

void CapXmlHeap(std::size_t bytes) {
  g_cap = static_cast<long long>(bytes);
  g_used = 0;
  g_reached = false;
  xmlMemSetup(CappedFree, CappedMalloc, CappedRealloc, CappedStrdup);
}

bool XmlHeapCapReached() { return g_reached; }

}  // namespace torvask
