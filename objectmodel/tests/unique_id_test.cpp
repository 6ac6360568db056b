/*
 * Checks GUID values, the register that maps them to object pointers, and a list that holds them
 * by value. Python's uuid module serves as an independent judge of the text form and the byte
 * layout, while the other expectations are written out by hand. The register tests place entries
 * in chosen buckets to watch lookup, page allocation and threads at work. Threads are joined
 * before any result is checked.
 */
#include "objectmodel/unique_id.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "objectmodel/errors.h"
#include "objectmodel/names.h"
#include "test_support/requirements.h"

namespace vrk::objectmodel {
namespace {

// Runs the script through the shell and returns what it prints, with trailing line breaks trimmed
// so that it can be compared directly. The script is wrapped in double quotes on the command line,
// so it may use only single quotes itself. A pipe that can't be opened yields an empty string, and
// the exit status is dropped.
std::string RunPython(const std::string& script) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("python3 -c \"" + script + "\"").c_str(), "r"), pclose);
  if (!pipe) return std::string();
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) output += buffer.data();
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

TEST(UniqueIDTest, TextFormMatchesPythonUuid) {
  // Probing first keeps a missing interpreter from showing up further down as wrong answers.
  if (std::system("python3 -c 1 2>/dev/null") != 0) VRK_SKIP_UNLESS_CI() << "python3 missing";
  for (int i = 0; i < 5; ++i) {
    const TUniqueID id = TUniqueID::Make();
    const std::string text = id.AsTextNoBraces();
    // Python reads the text and confirms version 4, RFC 4122 variant, and
    // the same value in its canonical (lower-case) form.
    const std::string answer =
        RunPython("import uuid; u=uuid.UUID('" + text + "'); print(u.version, u.variant==uuid.RFC_4122, str(u))");
    EXPECT_EQ(answer, "4 True " + AsciiLowerCase(text)) << text;
    // The braced form round-trips, in either case.
    EXPECT_EQ(TUniqueID::FromText(id.AsText()), id);
    EXPECT_EQ(TUniqueID::FromText(AsciiLowerCase(text)), id);
  }
  // The little-endian byte layout: Python's bytes_le of the same text.
  const TUniqueID fixed = TUniqueID::FromText("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  // bytes_le reverses the first three fields and leaves the last eight bytes in order: 00112233 is
  // stored as 33 22 11 00, 4455 as 55 44 and 6677 as 77 66.
  const std::string bytesLe =
      RunPython("import uuid; print(uuid.UUID('00112233-4455-6677-8899-aabbccddeeff').bytes_le.hex())");
  std::string ours;
  // Room for two digits and the terminator.
  char hex[3];
  for (std::uint8_t b : fixed.Bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    ours += hex;
  }
  EXPECT_EQ(ours, bytesLe);
  // D1 and D2 give back the numbers as written in the text, although their bytes are stored in
  // reverse.
  EXPECT_EQ(fixed.D1(), 0x00112233u);
  EXPECT_EQ(fixed.D2(), 0x4455);
}

TEST(UniqueIDTest, ParsingAndComparison) {
  const TUniqueID a = TUniqueID::FromText("00000001-0000-0000-0000-000000000000");
  // The final FF makes b larger in its last byte but smaller in D1, so the result shows which
  // field counts first.
  const TUniqueID b = TUniqueID::FromText("{00000000-0000-0000-0000-0000000000FF}");
  EXPECT_EQ(TUniqueID::Compare(a, b), 1);  // D1 decides first
  EXPECT_EQ(TUniqueID::Compare(b, a), -1);
  EXPECT_EQ(TUniqueID::Compare(a, a), 0);
  EXPECT_EQ(TUniqueID::FromText("{6f9619ff-8b86-d011-b42d-00c04fc964ff}").AsTextNoBraces(),
            "6F9619FF-8B86-D011-B42D-00C04FC964FF");
  // Among these are a text one digit short, one with the non-hex letter G, and a braced one whose
  // body has the right 36 characters but lacks the first hyphen. Checking the length alone would
  // let the last two through.
  for (const char* bad : {"", "{}", "6F9619FF-8B86-D011-B42D-00C04FC964F", "6F9619FF-8B86-D011-B42D-00C04FC964FG",
                          "{6F9619FF8B86-D011-B42D-00C04FC964FF0}"}) {
    EXPECT_THROW(TUniqueID::FromText(bad), EUniqueIDFormatError) << bad;
  }
  // The set drops duplicates, so a size of 1000 means that no GUID came up twice.
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(TUniqueID::Make().AsText());
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(UniqueIDRegisterTest, BucketsAndDeletion) {
  TUniqueIDRegister reg;
  int x = 0;
  int y = 0;
  TUniqueID first = TUniqueID::FromText("{00000005-0000-0000-0000-000000000001}");
  TUniqueID second = TUniqueID::FromText("{00000005-0000-0000-0000-000000000002}");  // differs only in D4
  // With both entries in bucket 5, a lookup has to compare the whole GUID, and deleting one must
  // leave the other in place.
  ASSERT_EQ(TUniqueIDRegister::BucketOf(first), TUniqueIDRegister::BucketOf(second));
  reg.Add(&x, first);
  reg.Add(&y, second);
  EXPECT_EQ(reg.Get(first), &x);
  EXPECT_EQ(reg.Get(second), &y);
  EXPECT_EQ(reg.AsText(),
            "Table entry 00005: 2 items\r\n    {00000005-0000-0000-0000-000000000001}\r\n    "
            "{00000005-0000-0000-0000-000000000002}");
  reg.Delete(first);
  EXPECT_EQ(reg.Get(first), nullptr);
  EXPECT_EQ(reg.Get(second), &y);
  reg.Delete(first);  // absent: nothing
  EXPECT_EQ(reg.Count(), 1);
  reg.Add(&x, TUniqueID());
  EXPECT_EQ(reg.Get(TUniqueID()), nullptr);  // the empty GUID finds nothing
  EXPECT_TRUE(reg.HasID(TUniqueID()));
  reg.Clear();
  EXPECT_EQ(reg.Count(), 0);
}

TEST(UniqueIDRegisterTest, DebugModeChecks) {
  TUniqueIDRegister reg;
  reg.SetDebugMode(true);
  int x = 0;
  // Add without a GUID makes one and returns it. Adding under that GUID again is refused in debug
  // mode, even for the same object.
  const TUniqueID id = reg.Add(&x);
  EXPECT_THROW(reg.Add(&x, id), EUniqueIDError);
  reg.Delete(id);
  EXPECT_FALSE(reg.HasID(id.AsText()));
}

TEST(UniqueIDRegisterTest, SizeChecks) {
  struct TCase {
    int locks;
    int buckets;
    const char* message;
  };
  // The order of the checks shows in the second row: 1000 is neither a multiple of 256 (remainder
  // 232) nor a power of 2, and divisibility is reported. The third row, 768, divides evenly and
  // fails only as a power of 2.
  const TCase cases[] = {{3, 1024, "Number of locks must be a power of 2"},
                         {256, 1000, "Number of buckets should be divisible by number of locks"},
                         {256, 256 * 3, "Number of buckets must be a power of 2"},
                         {256, 256, nullptr}};
  for (const TCase& c : cases) {
    if (c.message == nullptr) {
      EXPECT_NO_THROW(CheckRegisterSizes(c.locks, c.buckets));
      continue;
    }
    try {
      CheckRegisterSizes(c.locks, c.buckets);
      ADD_FAILURE() << c.message;
    } catch (const EVrkException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(UniqueIDRegisterTest, ConcurrentUseFromThreads) {
  TUniqueIDRegister reg;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  // Sized before the threads start, so each thread touches only its own element and the test needs
  // no lock. The register is the one object they share.
  std::vector<std::vector<TUniqueID>> ids(kThreads);
  std::vector<int> objects(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) ids[t].push_back(reg.Add(&objects[t]));
      // Removes the even indices, which leaves 1000 of 2000 per thread and 4000 in all. That is
      // why index 1 is found below and index 0 is not.
      for (int i = 0; i < kPerThread; i += 2) reg.Delete(ids[t][i]);
    });
  }
  // The counts read here are ignored because they depend on timing; the point is to run Count
  // while others write.
  threads.emplace_back([&] {
    for (int i = 0; i < 3; ++i) reg.Count();
  });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(reg.Count(), kThreads * kPerThread / 2);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(reg.Get(ids[t][1]), &objects[t]);
    EXPECT_EQ(reg.Get(ids[t][0]), nullptr);
  }
}

// A GUID in bucket "bucket" (low 20 bits of the first eight bytes).
TUniqueID IDInBucket(int bucket, std::uint8_t tag) {
  TUniqueID id;
  // The lowest byte comes first: bucket 12345 is 0x3039 and gives the bytes 39 30 00. The tag sits
  // in the last byte, outside the bucket bits, so it tells apart GUIDs of one bucket.
  id.Bytes[0] = static_cast<std::uint8_t>(bucket & 0xFF);
  id.Bytes[1] = static_cast<std::uint8_t>((bucket >> 8) & 0xFF);
  id.Bytes[2] = static_cast<std::uint8_t>((bucket >> 16) & 0x0F);
  id.Bytes[15] = tag;
  return id;
}

TEST(UniqueIDRegisterTest, BucketPagesAreAllocatedOnDemandAndFreedByClear) {
  TUniqueIDRegister reg;
  int x = 0;
  // Reading an empty register allocates nothing.
  EXPECT_EQ(reg.AllocatedPageCount(), 0);
  EXPECT_EQ(reg.Get(IDInBucket(12345, 1)), nullptr);
  EXPECT_FALSE(reg.HasID(IDInBucket(12345, 1)));
  // Deleting from a page that doesn't exist must not create it.
  reg.Delete(IDInBucket(12345, 1));
  EXPECT_EQ(reg.Count(), 0);
  EXPECT_EQ(reg.AsText(), "");
  EXPECT_EQ(reg.AllocatedPageCount(), 0);
  // Buckets 0 and 15 share a page; 16 starts the next one.
  constexpr int kPage = TUniqueIDRegister::kBucketsPerPage;
  static_assert(kPage == 16);
  reg.Add(&x, IDInBucket(0, 1));
  reg.Add(&x, IDInBucket(kPage - 1, 2));
  EXPECT_EQ(reg.AllocatedPageCount(), 1);
  reg.Add(&x, IDInBucket(kPage, 3));
  // The last bucket, 1048575, lies on page 65535, so the pages in use are 0, 1 and 65535.
  reg.Add(&x, IDInBucket((1 << 20) - 1, 4));
  EXPECT_EQ(reg.AllocatedPageCount(), 3);
  EXPECT_EQ(reg.Count(), 4);
  EXPECT_EQ(reg.Get(IDInBucket((1 << 20) - 1, 4)), &x);
  reg.Clear();
  EXPECT_EQ(reg.AllocatedPageCount(), 0);
  EXPECT_EQ(reg.Get(IDInBucket(0, 1)), nullptr);
  reg.Add(&x, IDInBucket(0, 1));  // usable again after Clear
  EXPECT_EQ(reg.Get(IDInBucket(0, 1)), &x);
}

// Writers of different stripes that add the first GUIDs of one page at the
// same moment end up with one page holding all of them.
TEST(UniqueIDRegisterTest, WritersRacingForANewPageShareOne) {
  // A race may not occur in a single run, so it is tried 20 times with a fresh register.
  for (int round = 0; round < 20; ++round) {
    TUniqueIDRegister reg;
    constexpr int kThreads = 8;
    constexpr int kPage = 7;
    constexpr int kBuckets = TUniqueIDRegister::kBucketsPerPage;
    // Holds the threads until all eight have arrived, so that their first Add calls overlap.
    std::latch start(kThreads);
    std::vector<int> objects(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        // Thread t takes the buckets t, t + 8, ... of the page: each bucket
        // has a stripe of its own.
        for (int k = t; k < kBuckets; k += kThreads) reg.Add(&objects[t], IDInBucket(kPage * kBuckets + k, 9));
      });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_EQ(reg.AllocatedPageCount(), 1);
    ASSERT_EQ(reg.Count(), kBuckets);
    // Page 7 covers buckets 112 to 127. Bucket 121 has k = 9 and must hold the object of thread 1,
    // since 9 % 8 = 1. An entry lost with a discarded page would show here.
    for (int k = 0; k < kBuckets; ++k) ASSERT_EQ(reg.Get(IDInBucket(kPage * kBuckets + k, 9)), &objects[k % kThreads]);
  }
}

TEST(UniqueIDListTest, ValueListOperations) {
  TUniqueIDList list;
  const TUniqueID a = TUniqueID::FromText("{00000003-0000-0000-0000-000000000000}");
  const TUniqueID b = TUniqueID::FromText("{00000001-0000-0000-0000-000000000000}");
  list.Add(a);
  list.Add(b);
  list.Add(a);
  // Sorting turns a, b, a into b, a, a. IndexOf then reports the first of the equal entries, and
  // Remove takes out just that one and returns its former index.
  list.Sort();
  EXPECT_EQ(list.First(), b);
  EXPECT_EQ(list.IndexOf(a), 1);
  EXPECT_EQ(list.Remove(a), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Remove(TUniqueID::Make()), -1);
  EXPECT_THROW(list.Get(2), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::objectmodel
