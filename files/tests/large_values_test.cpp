// Large blocks: the mapped read path, reads and copies on all cores, and
// storage handed on from freed blocks to new ones.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "files/block_stream.h"
#include "files/files_errors.h"
#include "runtime/claimed_block_loop.h"

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "files/value_storage.h"

namespace vrk::files {
namespace {

using testing::TTempFolder;

// A file with one integer block of "count" values v0 + i, starting at byte
// 96 (not on a page boundary).
void WriteIntegers(const std::string& name, int count, std::int32_t v0) {
  TBinaryFile file;
  std::vector<std::int32_t> values(static_cast<std::size_t>(count));
  std::iota(values.begin(), values.end(), v0);
  file.AddIntegerBlock("LARGE__").CopyValuesFromBuffer(values.data(), count, -1);
  file.SaveAsBinary(name);
}

TEST(LargeValues, MappedReadsAndReusedStorageGiveTheFileContents) {
  TTempFolder folder;
  const std::string name = folder.File("large.bin");
  constexpr int kCount = 10 * 1024 * 1024;  // 40 MiB: above the mapped-read size
  for (std::int32_t v0 : {7, -1000}) {
    // Written anew each round: storage freed in round one and reused in
    // round two must show the new values only.
    WriteIntegers(name, kCount, v0);
    for (TCacheMode mode : {cmInMemory, cmCacheOnDemand, cmNoCache}) {
      SCOPED_TRACE(std::to_string(v0) + " mode " + std::to_string(mode));
      TBinaryFile file(name, mode, imFullIndex);
      auto& block = dynamic_cast<TIntegerBlock&>(*file.GetByName("LARGE__", btInteger));
      ASSERT_EQ(block.Count(), kCount);
      std::vector<std::int32_t> all(kCount);
      block.CopyValuesToBuffer(all.data(), 0, kCount);
      std::int64_t mismatches = 0;
      for (int i = 0; i < kCount; ++i) mismatches += all[static_cast<std::size_t>(i)] != v0 + i;
      EXPECT_EQ(mismatches, 0);
      // A part that starts inside a page of the file.
      std::vector<std::int32_t> part(9 * 1024 * 1024);
      block.CopyValuesToBuffer(part.data(), 12345, static_cast<int>(part.size()));
      EXPECT_EQ(part.front(), v0 + 12345);
      EXPECT_EQ(part.back(), v0 + 12345 + static_cast<int>(part.size()) - 1);
    }
  }
}

TEST(LargeValues, ReadsAndCopiesOnAllCoresPutEveryByteInItsPlace) {
  TTempFolder folder;
  const std::string name = folder.File("bytes.bin");
  // Bytes that differ from piece to piece and within a piece, so that a
  // piece read to the wrong place or twice shows.
  std::vector<char> bytes((std::size_t{11} << 20) + 4097);
  std::uint64_t state = 88172645463325252ULL;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<char>(state >> 56);
  }
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  TBlockStream stream(name, false);
  // Ranges of whole and partial pieces, from the start, from an odd byte,
  // just above the size from which the cores share a read, and to the end.
  const std::vector<std::pair<std::size_t, std::size_t>> ranges = {
      {0, bytes.size()},
      {4097, (std::size_t{4} << 20) + 1},
      {12345, (std::size_t{9} << 20) + 333},
      {bytes.size() - (std::size_t{5} << 20), std::size_t{5} << 20}};
  for (const auto& [start, count] : ranges)
    for (bool oneThread : {false, true}) {
      SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(count) + (oneThread ? " on one thread" : ""));
      std::optional<runtime::TInlineClaimedBlocks> inline_;
      if (oneThread) inline_.emplace();
      const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(start);
      std::vector<char> read(count);
      stream.ReadAt(static_cast<std::int64_t>(start), read.data(), count, "the test bytes");
      EXPECT_TRUE(std::equal(read.begin(), read.end(), first));
      std::vector<char> copied(count);
      CopyBytes(copied.data(), &*first, count);
      EXPECT_TRUE(std::equal(copied.begin(), copied.end(), first));
    }
  // A file that became shorter after it was opened: a piece past the new
  // end raises, whichever core reads it.
  ASSERT_EQ(::truncate(name.c_str(), static_cast<off_t>(std::size_t{6} << 20)), 0);
  std::vector<char> read(std::size_t{10} << 20);
  try {
    stream.ReadAt(0, read.data(), read.size(), "the test bytes");
    ADD_FAILURE() << "a read past the new end went through";
  } catch (const EBlockFileError& error) {
    EXPECT_NE(std::string(error.what()).find("the file became shorter"), std::string::npos) << error.what();
  }
}

TEST(LargeValues, FreedLargeStorageIsHandedToTheNextSimilarRequest) {
  // The test main initialises the files unit, which keeps the pool.
  std::byte* first = nullptr;
  {
    TValueStorage storage(5 << 20);
    first = storage.get();
  }
  {
    // 4.5 MiB rounds to the same 6 MiB of huge pages.
    TValueStorage again((9 << 20) / 2);
    EXPECT_EQ(again.get(), first);
  }
  {
    // Much smaller or larger requests do not take it.
    TValueStorage small(2 << 20);
    TValueStorage large(16 << 20);
    EXPECT_NE(small.get(), first);
    EXPECT_NE(large.get(), first);
  }
  TValueStorage none(0);
  EXPECT_EQ(none.get(), nullptr);
}

TEST(LargeValues, PooledStorageNotTakenBetweenTwoReleasesIsFreedAndTakenStorageStays) {
  // What earlier tests left in the pool goes first.
  ReleaseUnusedValueStorage();
  ReleaseUnusedValueStorage();
  std::byte* step = nullptr;
  {
    TValueStorage stepValues(6 << 20);
    TValueStorage meshValues(10 << 20);
    step = stepValues.get();
  }
  // Both were freed since the last call: marked, none freed.
  EXPECT_EQ(ReleaseUnusedValueStorage(), 0u);
  {
    // The next step takes its storage again and gives it back.
    TValueStorage nextStep(6 << 20);
    EXPECT_EQ(nextStep.get(), step);
  }
  // The mesh's storage sat through a whole interval untaken: freed, and only it.
  EXPECT_EQ(ReleaseUnusedValueStorage(), std::size_t{10} << 20);
  {
    TValueStorage again(6 << 20);
    EXPECT_EQ(again.get(), step);
  }
  EXPECT_EQ(ReleaseUnusedValueStorage(), 0u);
  EXPECT_EQ(ReleaseUnusedValueStorage(), std::size_t{6} << 20);
  EXPECT_EQ(ReleaseUnusedValueStorage(), 0u);
}

// Pooled storage keeps its address for the next block but none of its
// pages: they leave the resident memory when the storage is freed, and the
// next user writes and reads the storage as new.
TEST(LargeValues, PooledStorageLeavesTheResidentMemoryAndServesTheNextBlock) {
  ReleaseUnusedValueStorage();
  ReleaseUnusedValueStorage();
  constexpr std::size_t kBytes = std::size_t{8} << 20;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  auto residentPages = [&](std::byte* data) {
    std::vector<unsigned char> resident(kBytes / page);
    EXPECT_EQ(::mincore(data, kBytes, resident.data()), 0);
    return std::count_if(resident.begin(), resident.end(), [](unsigned char flags) { return (flags & 1) != 0; });
  };
  std::byte* data = nullptr;
  {
    TValueStorage values(kBytes);
    data = values.get();
    std::fill_n(data, kBytes, std::byte{0x5a});
    EXPECT_EQ(residentPages(data), static_cast<std::ptrdiff_t>(kBytes / page));
  }
  // In the pool: still mapped, nothing resident.
  EXPECT_EQ(residentPages(data), 0);
  {
    TValueStorage next(kBytes);
    ASSERT_EQ(next.get(), data);
    std::iota(reinterpret_cast<unsigned char*>(next.get()), reinterpret_cast<unsigned char*>(next.get()) + kBytes,
              static_cast<unsigned char>(0));
    for (std::size_t i = 0; i < kBytes; i += 4093) ASSERT_EQ(static_cast<unsigned char>(next.get()[i]), i % 256);
  }
  ReleaseUnusedValueStorage();
  ReleaseUnusedValueStorage();
}

}  // namespace
}  // namespace vrk::files
