#include "platform/secret_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <string>

namespace platform::crypto {
namespace {

constexpr std::size_t kSmallest = 16;
constexpr std::size_t kClasses = 8;  // 16 bytes to 2 KiB
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex lock;
  std::array<FreeBlock*, kClasses> free{};
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives every static that holds a secret
  return *pool;
}

std::size_t PageSize() {
  static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t ClassOf(std::size_t size) {
  std::size_t index = 0;
  for (std::size_t block = kSmallest; block < size; block <<= 1) ++index;
  return index;
}

void* MapLeftOutOfDumps(std::size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  madvise(pages, bytes, MADV_DONTDUMP);
  return pages;
}

std::size_t RoundToPages(std::size_t size) { return (size + PageSize() - 1) / PageSize() * PageSize(); }

void WipeBytes(void* data, std::size_t size) { explicit_bzero(data, size); }

}  // namespace

void* AllocateSecretMemory(std::size_t size) {
  if (size == 0) size = 1;
  const std::size_t index = ClassOf(size);
  if (index >= kClasses) return MapLeftOutOfDumps(RoundToPages(size));
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  if (!pool.free[index]) {
    const std::size_t block = kSmallest << index;
    auto* chunk = static_cast<char*>(MapLeftOutOfDumps(kChunk));
    for (std::size_t at = kChunk; at >= block; at -= block) {
      auto* item = reinterpret_cast<FreeBlock*>(chunk + at - block);
      item->next = pool.free[index];
      pool.free[index] = item;
    }
  }
  FreeBlock* taken = pool.free[index];
  pool.free[index] = taken->next;
  return taken;
}

void FreeSecretMemory(void* block, std::size_t size) {
  if (!block) return;
  if (size == 0) size = 1;
  const std::size_t index = ClassOf(size);
  if (index >= kClasses) {
    WipeBytes(block, size);
    munmap(block, RoundToPages(size));
    return;
  }
  WipeBytes(block, kSmallest << index);
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> hold(pool.lock);
  auto* item = static_cast<FreeBlock*>(block);
  item->next = pool.free[index];
  pool.free[index] = item;
}

namespace testing {

bool LeftOutOfDumps(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
      inside = at >= from && at < to;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return (line + " ").find(" dd ") != std::string::npos;
  }
  return false;
}

}  // namespace testing

}  // namespace platform::crypto
