// Opening block files from disk: lazy modes, indexing on demand, direct
// writes, the lock of the file name, saving and the application block.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/container_block.h"
#include "files/files_errors.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "files/text_block.h"
#include "runtime/errors.h"
#include "runtime/system_lock.h"
#include "runtime/version_info.h"

namespace vrk::files {
namespace {

using testing::BlockBytes;
using testing::EndBlockBytes;
using testing::HeaderBytes;
using testing::Hex;
using testing::RawValues;
using testing::ReadFileBytes;
using testing::TTempFolder;
using testing::WriteFileBytes;

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// Three double values in "VALUES_R" right after the header: contents at 96.
std::string ThreeDoublesFile() {
  return HeaderBytes("three") + BlockBytes("VALUES_", 'R', RawValues<double>({1.5, 2.5, 3.5})) + EndBlockBytes();
}

TEST(BinaryFileModes, CacheOnDemandReadsABlockOnceAtItsFirstAccess) {
  TTempFolder folder;
  const std::string name = folder.File("three.bin");
  WriteFileBytes(name, ThreeDoublesFile());
  TBinaryFile file(name, cmCacheOnDemand, imFullIndex);
  auto& block = dynamic_cast<TDoubleBlock&>(*file.GetByName("values_", btDouble));
  EXPECT_EQ(block.Count(), 3);
  EXPECT_FALSE(block.Cached());
  block.CopyValuesToBuffer(nullptr, 0, 0);  // nothing to copy: no read
  EXPECT_FALSE(block.Cached());
  // A reader that takes the values once reads them from the file, and the
  // block keeps no copy; the range is checked as for a cached copy.
  double values[3] = {};
  block.ReadValuesToBuffer(values, 1, 2);
  EXPECT_EQ(values[0], 2.5);
  EXPECT_EQ(values[1], 3.5);
  EXPECT_FALSE(block.Cached());
  EXPECT_THROW(block.ReadValuesToBuffer(values, 2, 2), runtime::EIndexOutOfBounds);
  EXPECT_EQ(block.GetValue(1), 2.5);
  EXPECT_TRUE(block.Cached());
  EXPECT_TRUE(block.ReadOnly());
  EXPECT_EQ(ErrorOf([&] { block.SetValue(1, 9.0); }), "Block \"VALUES_R\" can not be written to!");
  EXPECT_EQ(ErrorOf([&] { file.AddIntegerBlock("MORE___"); }), "File can not be written to!");
  EXPECT_THROW(file.SaveAsBinary(folder.File("copy.bin")), EBlockError);
}

TEST(BinaryFileModes, NoCacheWritesSingleValuesOnlyWhenOpenedForWriting) {
  TTempFolder folder;
  const std::string name = folder.File("three.bin");
  WriteFileBytes(name, ThreeDoublesFile());
  {
    // The default: a viewer opens for reading and can change nothing.
    TBinaryFile file(name, cmNoCache, imFullIndex);
    auto& block = dynamic_cast<TDoubleBlock&>(file.Get(0));
    EXPECT_EQ(block.GetValue(2), 3.5);
    EXPECT_FALSE(block.Cached());
    EXPECT_THROW(block.SetValue(1, 9.0), EBlockError);
  }
  EXPECT_EQ(ReadFileBytes(name), ThreeDoublesFile());
  {
    TBinaryFile file(name, cmNoCache, imFullIndex, faReadWrite);
    auto& block = dynamic_cast<TDoubleBlock&>(file.Get(0));
    block.SetValue(1, 9.0);
    EXPECT_EQ(block.GetValue(1), 9.0);
    EXPECT_FALSE(block.Cached());
    EXPECT_THROW(block.SetValue(3, 1.0), runtime::EIndexOutOfBounds);  // no growth in the file
    EXPECT_THROW(block.Add(1.0), EBlockError);
  }
  // Exactly the 8 bytes at the contents start (96) plus 8 changed.
  std::string expected = ThreeDoublesFile();
  const std::string nine = RawValues<double>({9.0});
  expected.replace(96 + 8, 8, nine);
  EXPECT_EQ(Hex(ReadFileBytes(name)), Hex(expected));
}

// Blocks A, B and C, then a damaged header.
std::string FileDamagedAfterThreeBlocks() {
  return HeaderBytes("damaged") + BlockBytes("A______", 'I', RawValues<std::int32_t>({1})) +
         BlockBytes("B______", 'I', RawValues<std::int32_t>({2})) +
         BlockBytes("C______", 'T', RawValues<std::int32_t>({1, 1}) + "c") + "%%BROKEN_I##" +
         RawValues<std::int32_t>({0});
}

// Step files of large models pass 2 GiB: only a block's size field has 32
// bits, positions in the file do not. Two byte blocks of 1.5 GiB each are
// holes of a sparse file (no disk space), the doubles come after 3 GiB.
TEST(BinaryFileModes, FilesBeyondTwoGibibytesOpenAndReadTheirLastBlock) {
  TTempFolder folder;
  const std::string name = folder.File("large.bin");
  constexpr std::int32_t kPadding = 1536 * 1024 * 1024;
  {
    std::ofstream out(name, std::ios::binary);
    out << HeaderBytes("large");
    for (const char* pad : {"PADDNG1", "PADDNG2"}) {
      std::string header = BlockBytes(pad, 'B', "");
      std::memcpy(header.data() + header.size() - sizeof kPadding, &kPadding, sizeof kPadding);
      out << header;
      out.seekp(kPadding, std::ios::cur);
    }
    out << BlockBytes("VALUES_", 'R', RawValues<double>({1.5, 2.5, 3.5})) << EndBlockBytes();
    ASSERT_TRUE(out.good());
  }
  ASSERT_GT(std::filesystem::file_size(name), std::uintmax_t{3} << 30);
  for (TCacheMode mode : {cmNoCache, cmCacheOnDemand}) {
    for (TIndexMode index : {imFullIndex, imIndexOnDemand}) {
      TBinaryFile file(name, mode, index);
      auto* values = dynamic_cast<TDoubleBlock*>(file.GetByName("VALUES_", btDouble));
      ASSERT_NE(values, nullptr);
      EXPECT_EQ(values->GetValue(2), 3.5);
      EXPECT_EQ(file.Get(1).Count(), kPadding);
      EXPECT_EQ(file.Count(), 3);
    }
  }
}

TEST(BinaryFileModes, IndexOnDemandReadsHeadersOnlyAsFarAsLookupsNeed) {
  TTempFolder folder;
  const std::string name = folder.File("damaged.bin");
  WriteFileBytes(name, FileDamagedAfterThreeBlocks());
  // Reading all headers at opening meets the damage at once.
  EXPECT_THROW(TBinaryFile(name, cmNoCache, imFullIndex), EInOutError);

  for (TCacheMode mode : {cmNoCache, cmCacheOnDemand}) {
    TBinaryFile file(name, mode, imIndexOnDemand);
    EXPECT_EQ(file.Get(0).Name(), "A______");
    auto* third = dynamic_cast<TTextBlock*>(file.GetByName("C______", btText));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetStringValue(0), "c");
    EXPECT_EQ(file.IndexOf("B______", btInteger), 1);
    // A lookup of an absent name or Count must read on and meet the damage.
    const std::string message = ErrorOf([&] { file.Count(); });
    EXPECT_NE(message.find("Invalid header found in binary file: \"%%BROKEN_I##\""), std::string::npos) << message;
    EXPECT_NE(message.find(name), std::string::npos) << message;
    EXPECT_THROW(file.GetByName("ABSENT_", btInteger), EBlockFileError);
  }

  // On a sound file an absent name reads all headers once and finds nothing.
  const std::string sound = folder.File("sound.bin");
  WriteFileBytes(sound, ThreeDoublesFile());
  TBinaryFile file(sound, cmIndexOnDemand);
  EXPECT_EQ(file.GetByName("ABSENT_", btInteger), nullptr);
  EXPECT_EQ(file.GetByName("ABSENT_", btInteger), nullptr);
  EXPECT_EQ(file.Count(), 1);
}

TEST(BinaryFileFormat, EndBlockHeaderAndTrailingBytes) {
  TTempFolder folder;
  struct TCase {
    const char* What;
    std::string Bytes;
    std::vector<std::string> Blocks;  // full names in file order
  };
  const std::vector<TCase> cases = {
      {"empty body", HeaderBytes("x"), {}},
      {"bytes after the end block are ignored",
       HeaderBytes("x") + BlockBytes("A______", 'B', "\x01") + EndBlockBytes() + "garbage after the end",
       {"A______B"}},
      {"a lower-case endoffi is an ordinary block",
       HeaderBytes("x") + BlockBytes("endoffi", 'I', RawValues<std::int32_t>({5})) + EndBlockBytes(),
       {"ENDOFFII"}},
      {"the end block stops whatever its type and size",
       HeaderBytes("x") + BlockBytes("A______", 'b', "") + BlockBytes("ENDOFFI", 'R', "12345678") + "junk",
       {"A______B"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = folder.File("case.bin");
    WriteFileBytes(name, c.Bytes);
    for (TCacheMode mode : {cmInMemory, cmNoCache}) {
      TBinaryFile file(name, mode, imIndexOnDemand);
      std::vector<std::string> blocks;
      for (int i = 0; i < file.Count(); ++i) blocks.push_back(file.Get(i).FullName());
      EXPECT_EQ(blocks, c.Blocks);
    }
  }
}

TEST(BinaryFileFormat, HeaderKeepsAtMost79BytesAndEndsWith1A) {
  TBinaryFile file;
  EXPECT_EQ(file.Header(), std::string(80, '\x1A'));
  file.SetHeader(std::string(100, 'h'));
  EXPECT_EQ(file.Header(), std::string(79, 'h') + '\x1A');
  file.SetHeader("short");
  EXPECT_EQ(file.Header(), HeaderBytes("short"));

  // Whatever a file holds at byte 79 reads as 0x1A.
  TTempFolder folder;
  std::string bytes = HeaderBytes("x") + EndBlockBytes();
  bytes[79] = 'Z';
  WriteFileBytes(folder.File("h.bin"), bytes);
  EXPECT_EQ(TBinaryFile(folder.File("h.bin"), true).Header(), HeaderBytes("x"));
}

TEST(BinaryFileContainer, NamesTypesMovesAndBatches) {
  TBinaryFile file;
  file.Add("units__", btText);
  file.AddIntegerBlock("SECOND_");
  file.AddDoubleBlock("THIRD__");
  EXPECT_NE(file.GetByName("UNITS__", btText), nullptr);
  EXPECT_NE(file.GetByName("Units__", btText), nullptr);
  EXPECT_EQ(file.GetByName("UNITS__", btDouble), nullptr);
  EXPECT_EQ(file.Get(0).Name(), "UNITS__");

  TVirtualBlock* first = file.GetByName("UNITS__", btText);
  file.Move(0, 2);
  EXPECT_EQ(file.IndexOf("UNITS__", btText), 2);
  EXPECT_EQ(file.GetByName("UNITS__", btText), first);
  EXPECT_EQ(file.IndexOf("SECOND_", btInteger), 0);

  // A rename of an added block is found under its new name.
  first->SetName("renamed");
  EXPECT_EQ(file.IndexOf("RENAMED", btText), 2);
  EXPECT_EQ(file.IndexOf("UNITS__", btText), -1);

  file.Delete("SECOND_", btInteger);
  file.Delete("ABSENT_", btInteger);
  EXPECT_EQ(file.Count(), 2);
  EXPECT_THROW(file.Get(2), runtime::EIndexOutOfBounds);

  file.BeginUpdate();
  file.AddByteBlock("BATCH__");
  EXPECT_EQ(file.IndexOf("BATCH__", btByte), 2);  // found while the batch is open
  file.EndUpdate();
  EXPECT_EQ(file.IndexOf("BATCH__", btByte), 2);
  EXPECT_EQ(ErrorOf([&] { file.EndUpdate(); }), "Lock level must not go < 0");
  EXPECT_THROW(file.Add("BADTYPE", static_cast<TBlockType>(9)), EBlockError);
}

TEST(BinaryFileContainer, ValueHelpersCreatePadAndCheck) {
  TBinaryFile file;
  file.SetIntValue("COUNTS_", 3, 7);
  auto& counts = dynamic_cast<TIntegerBlock&>(*file.GetByName("COUNTS_", btInteger));
  EXPECT_EQ(counts.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(file.GetIntValue("COUNTS_", i), i == 3 ? 7 : 0);

  auto& ten = file.AddDoubleBlock("TEN____");
  for (int i = 0; i < 10; ++i) ten.Add(1.0 * i);
  file.SetDblValue("TEN____", 3, -1.0);
  EXPECT_EQ(ten.Count(), 10);
  EXPECT_EQ(file.GetDblValue("TEN____", 3), -1.0);
  EXPECT_EQ(file.GetDblValue("TEN____", 4), 4.0);

  EXPECT_EQ(ErrorOf([&] { file.GetDblValue("ABSENT_", 0); }), "Block \"ABSENT_\" not present in file");
  EXPECT_EQ(ErrorOf([&] { file.GetIntValue("COUNTS_", 4); }), "Block \"COUNTS_\": index out of bounds: 4");
  EXPECT_THROW(file.GetIntValue("TEN____", 0), EBlockError);  // a double block is no integer block

  auto& emptied = file.GetOrCreateDataBlock("TEN____", btDouble, true);
  EXPECT_EQ(&emptied, &ten);
  EXPECT_EQ(ten.Count(), 0);
  EXPECT_THROW(file.GetOrCreateDataBlock("NESTED_", btContainer, false), EBlockError);
}

// Block names and sizes of a binary file, read by Python's struct module.
std::string PythonBlockList(const std::string& fileName) {
  const std::string command =
      "python3 -c \"import struct,sys\n"
      "d=open(sys.argv[1],'rb').read(); p=80; out=[]\n"
      "while p < len(d):\n"
      "  n=d[p+2:p+10].decode('latin-1'); s=struct.unpack('<i', d[p+12:p+16])[0]\n"
      "  extra=''\n"
      "  if n[-1]=='T': extra=':'+str(struct.unpack('<i', d[p+16:p+20])[0])\n"
      "  out.append(n+extra); p += 16 + s\n"
      "print(' '.join(out))\" " +
      fileName;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "(python3 missing)";
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  ::pclose(pipe);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

TEST(BinaryFileSave, EachSaveAppendsFiveApplicationLines) {
  TTempFolder folder;
  const std::string name = folder.File("new.bin");
  TBinaryFile file;
  file.SetHeader("Saved");
  file.AddIntegerBlock("DATA___").Add(42);
  EXPECT_EQ(ErrorOf([&] { file.Save(); }), "TBinaryFile doesn't have a file name to save to.");
  file.SaveAsBinary(name);
  EXPECT_EQ(file.FileName(), name);
  EXPECT_EQ(PythonBlockList(name), "DATA___I _APPINFT:5 ENDOFFII");
  file.Save();
  EXPECT_EQ(PythonBlockList(name), "DATA___I _APPINFT:10 ENDOFFII");

  TBinaryFile reread(name, true);
  EXPECT_EQ(reread.Header(), HeaderBytes("Saved"));
  const TApplicationBlockRec record = reread.ReadApplicationBlock();
  const std::filesystem::path executable(runtime::ExecutableFileName());
  EXPECT_EQ(record.WrittenBy, executable.filename().string());
  EXPECT_EQ(record.AppLocation, executable.parent_path().string() + "/");
  EXPECT_EQ(record.CurrentDir, std::filesystem::current_path().string());
  EXPECT_EQ(record.VersionInfo, runtime::GetFileVersion(executable.string()));
  auto& lines = dynamic_cast<TTextBlock&>(*reread.GetByName("_APPINF", btText));
  EXPECT_EQ(lines.GetStringValue(5).substr(0, 9), "DateTime=");
  EXPECT_EQ(lines.GetStringValue(5).size(), 9 + 23u);  // yyyy-mm-ddThh:nn:ss.zzz
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char today[16];
  std::strftime(today, sizeof today, "%Y-%m-%dT", &local);
  EXPECT_EQ(lines.GetStringValue(5).substr(9, 11), today);
  EXPECT_EQ(lines.GetStringValue(6).substr(0, 10), "WrittenBy=");

  // The text form saves as text again, with its own application lines.
  const std::string textName = folder.File("new.txt");
  reread.SaveAsText(textName, false);
  TBinaryFile text(textName, cmNoCache, imFullIndex);
  EXPECT_EQ(text.StorageMode(), smText);
  text.Save();
  EXPECT_EQ(ReadFileBytes(textName).substr(3, std::string(TBinaryFile::kTextBanner).size()), TBinaryFile::kTextBanner);
  EXPECT_EQ(TBinaryFile(textName, true).GetByName("_APPINF", btText)->Count(), 20);
}

TEST(BinaryFileSave, ApplicationBlockErrors) {
  struct TCase {
    std::vector<std::string> Lines;
    bool Present;  // whether the file has an application block at all
    std::string Error;
  };
  const std::vector<TCase> cases = {
      {{}, false, "Application block '_APPINF' not found in mem.bin!"},
      {{"WrittenBy=x", "Version=1.2.3.4", "AppLocation=/", "CurrentDir=/"},
       true,
       "Invalid size of block '_APPINF' in mem.bin! (should be at least: 5)"},
      {{"DateTime=t", "WrittenBy=x", "Version=1.2.3", "AppLocation=/", "CurrentDir=/"},
       true,
       "Corrupt version-info in application block '_APPINF' in mem.bin!"},
  };
  TTempFolder folder;
  const std::filesystem::path startFolder = std::filesystem::current_path();
  for (const TCase& c : cases) {
    TBinaryFile built;
    if (c.Present) {
      auto& block = built.AddTextBlock("_APPINF");
      for (const std::string& line : c.Lines) block.Add(line);
    }
    const std::string name = folder.File("mem.bin");
    WriteFileBytes(name, built.BinaryImage());
    std::filesystem::current_path(folder.Path());
    TBinaryFile file("mem.bin", true);
    EXPECT_EQ(ErrorOf([&] { file.ReadApplicationBlock(); }), c.Error);
    TApplicationBlockRec record;
    EXPECT_FALSE(file.TryReadApplicationBlock(record));
  }
  std::filesystem::current_path(startFolder);

  // Keys compare without case; the last line of a key counts; parts that
  // are no numbers read as 0.
  TBinaryFile file;
  auto& block = file.AddTextBlock("_APPINF");
  for (const char* line :
       {"writtenby=old", "VERSION=1.2.3.4", "AppLocation=/a/", "CurrentDir=/b", "WRITTENBY=new", "Version=5.x.7.8"})
    block.Add(std::string_view(line));
  const TApplicationBlockRec record = file.ReadApplicationBlock();
  EXPECT_EQ(record.WrittenBy, "new");
  EXPECT_EQ(record.VersionInfo, (runtime::TVersionInfo{5, 0, 7, 8}));
  EXPECT_EQ(record.AppLocation, "/a/");
}

TEST(BinaryFileSave, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  TTempFolder folder;
  const std::string name = folder.File("keep.bin");
  const std::string old = ThreeDoublesFile();
  WriteFileBytes(name, old);

  TBinaryFile file;
  auto& big = file.AddByteBlock("BIG____");
  const std::string payload(64 * 1024, 'x');
  big.CopyValuesFromBuffer(payload.data(), static_cast<int>(payload.size()), -1);

  // Let the kernel refuse writes beyond 4 KiB, as a full disk would.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const std::string message = ErrorOf([&] { file.SaveAsBinary(name); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_NE(message.find(name), std::string::npos) << message;
  EXPECT_EQ(ReadFileBytes(name), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  // The same save without the limit replaces the file.
  file.SaveAsBinary(name);
  EXPECT_EQ(TBinaryFile(name, true).GetByName("BIG____", btByte)->Count(), 64 * 1024);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(BinaryFileLock, LazyReadersHoldTheLockAndWritersExcludeEveryone) {
  // The retries of a refused open or save are recorded, not waited for.
  std::vector<std::chrono::milliseconds> waits;
  struct TRestorePolicy {
    runtime::TLockRetryPolicy Saved;
    ~TRestorePolicy() { SetBlockFileLockRetryPolicy(Saved); }
  } restore{SetBlockFileLockRetryPolicy(
      {10, std::chrono::milliseconds(200), [&](std::chrono::milliseconds wait) { waits.push_back(wait); }})};
  TTempFolder folder;
  const std::string name = folder.File("Locked.bin");
  WriteFileBytes(name, ThreeDoublesFile());
  const std::string lockName = BlockFileLockName(name);
  std::string lowerName = name;
  for (char& c : lowerName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(lockName, lowerName);
  EXPECT_EQ(BlockFileLockName("\\\\?\\C:\\Work\\A.BIN"), "c:_work_a.bin");
  {
    TBinaryFile inMemory(name, true);
    runtime::TGlobalMultiReadExclusiveWriteLock other(lockName, 0, 0);
    EXPECT_TRUE(other.AcquireWrite());  // nothing kept after opening
    other.ReleaseWrite();
  }
  {
    TBinaryFile reader(name, cmCacheOnDemand, imFullIndex);
    runtime::TGlobalMultiReadExclusiveWriteLock other(lockName, 0, 0);
    EXPECT_FALSE(other.AcquireWrite());
    EXPECT_TRUE(other.AcquireRead());  // readers share
    other.ReleaseRead();
  }
  {
    TBinaryFile writer(name, cmNoCache, imFullIndex, faReadWrite);
    runtime::TGlobalMultiReadExclusiveWriteLock other(lockName, 0, 0);
    EXPECT_FALSE(other.AcquireRead());
  }
  // Another holder of the write hold: opening and saving give up after the
  // retries with errors that say so.
  runtime::TGlobalMultiReadExclusiveWriteLock other(lockName, 0, 0);
  ASSERT_TRUE(other.AcquireWrite());
  const std::string openError = ErrorOf([&] { TBinaryFile file(name, true); });
  EXPECT_EQ(openError, "File \"" + name + "\" is locked by this process (" + std::to_string(::getpid()) +
                           ") and cannot be read now");
  TBinaryFile file;
  EXPECT_EQ(ErrorOf([&] { file.SaveAsBinary(name); }),
            "The process cannot write to file " + name + " because it is being used by another process.");
  other.ReleaseWrite();
  EXPECT_EQ(ReadFileBytes(name), ThreeDoublesFile());

  // 11 attempts of the gate on opening; of the gate and of the room on
  // saving; each refused attempt followed by 200 ms.
  EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(33, std::chrono::milliseconds(200)));
}

TEST(BinaryFileWriter, TheEndBlockNameIsRefusedWhenAddingRenamingAndWriting) {
  // A block of that name would end the file when read back: the blocks after
  // it, the application block and a container's remaining children would be
  // lost without a word.
  const std::string expected = "\"ENDOFFI\" is the name of the end block";
  TBinaryFile file;
  for (TBlockType type : {btByte, btInteger, btDouble, btText, btContainer}) {
    SCOPED_TRACE(static_cast<int>(type));
    for (const char* name : {"ENDOFFI", "endoffi", "EndOfFi"}) {
      const std::string error = ErrorOf([&] { file.Add(name, type); });
      EXPECT_NE(error.find("Block \"" + FullBlockName("ENDOFFI", type) + "\" cannot be added"), std::string::npos)
          << error;
      EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
  }
  EXPECT_EQ(file.Count(), 0);
  TContainerBlock& container = file.AddContainerBlock("OUTER__");
  EXPECT_THROW(container.Add("endoffi", btInteger), EBlockError);
  TIntegerBlock& block = container.AddIntegerBlock("INNER__");
  const std::string renameError = ErrorOf([&] { block.SetName("endoffi"); });
  EXPECT_NE(renameError.find("Block \"ENDOFFII\" cannot be renamed"), std::string::npos) << renameError;
  EXPECT_EQ(block.Name(), "INNER__");

  // A file from another producer may spell the name in lower case: it reads
  // as a block named ENDOFFI, which this program then refuses to write.
  TTempFolder folder;
  const std::string source = folder.File("foreign.bin");
  WriteFileBytes(source, HeaderBytes("x") + BlockBytes("endoffi", 'I', RawValues<std::int32_t>({5})) +
                             BlockBytes("AFTER__", 'I', RawValues<std::int32_t>({6})) + EndBlockBytes());
  TBinaryFile read(source, true);
  ASSERT_EQ(read.Count(), 2);
  const std::string imageError = ErrorOf([&] { read.BinaryImage(); });
  EXPECT_NE(imageError.find("Block \"ENDOFFII\" cannot be written"), std::string::npos) << imageError;
  const std::string target = folder.File("target.bin");
  WriteFileBytes(target, "old");
  EXPECT_THROW(read.SaveAsBinary(target), EBlockError);
  EXPECT_EQ(ReadFileBytes(target), "old");
}

TEST(BinaryFileWriter, LazilyReadBlocksWithSpareBytesAreWrittenWithTheSizeOfWhatIsWritten) {
  // Headers may announce more bytes than the values take: a text block with
  // bytes after its last string, a container with an end block and further
  // bytes inside it. A reader skips them; a writer leaves them out, so the
  // sizes it writes must leave them out too.
  const std::string texts = RawValues<std::int32_t>({2, 1, 2}) + "abc";
  const std::string child = BlockBytes("CHILD__", 'R', RawValues<double>({0.25}));
  const std::string damagedLooking = HeaderBytes("spare") + BlockBytes("TEXTS__", 'T', texts + "\x01\x02\x03") +
                                     BlockBytes("OUTER__", 'H', child + EndBlockBytes() + "spare") +
                                     BlockBytes("LAST___", 'I', RawValues<std::int32_t>({7})) + EndBlockBytes();
  const std::string canonical = HeaderBytes("spare") + BlockBytes("TEXTS__", 'T', texts) +
                                BlockBytes("OUTER__", 'H', child) +
                                BlockBytes("LAST___", 'I', RawValues<std::int32_t>({7})) + EndBlockBytes();
  TTempFolder folder;
  const std::string source = folder.File("spare.bin");
  WriteFileBytes(source, damagedLooking);
  const std::pair<TCacheMode, TIndexMode> modes[] = {{cmInMemory, imFullIndex},
                                                     {cmCacheOnDemand, imFullIndex},
                                                     {cmCacheOnDemand, imIndexOnDemand},
                                                     {cmNoCache, imFullIndex},
                                                     {cmNoCache, imIndexOnDemand}};
  for (const auto& [cacheMode, indexMode] : modes) {
    SCOPED_TRACE(std::to_string(cacheMode) + "/" + std::to_string(indexMode));
    std::string image;
    {
      TBinaryFile file(source, cacheMode, indexMode);
      image = file.BinaryImage();
    }
    EXPECT_EQ(Hex(image), Hex(canonical));
    // And our own reader takes what was written.
    const std::string copy = folder.File("copy.bin");
    WriteFileBytes(copy, image);
    TBinaryFile back(copy, true);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(static_cast<TTextBlock&>(back.Get(0)).GetStringValue(1), "bc");
    EXPECT_EQ(static_cast<TContainerBlock&>(back.Get(1)).Count(), 1);
    EXPECT_EQ(back.GetIntValue("LAST___", 0), 7);
  }
}

TEST(BinaryFileOpen, MissingShortAndForeignFiles) {
  TTempFolder folder;
  EXPECT_EQ(ErrorOf([&] { TBinaryFile(folder.File("absent.bin"), true); }),
            "File not found: " + folder.File("absent.bin"));
  WriteFileBytes(folder.File("short.bin"), "just a few bytes");
  const std::string shortError = ErrorOf([&] { TBinaryFile(folder.File("short.bin"), true); });
  EXPECT_NE(shortError.find("fewer than the 80-byte file header"), std::string::npos) << shortError;
  // A numerical block whose size is no whole number of values.
  WriteFileBytes(folder.File("odd.bin"), HeaderBytes("x") + BlockBytes("ODD____", 'R', "1234567") + EndBlockBytes());
  const std::string oddError = ErrorOf([&] { TBinaryFile(folder.File("odd.bin"), true); });
  EXPECT_NE(oddError.find("not a whole number of 8-byte values"), std::string::npos) << oddError;
  // Containers nested without end are refused, not followed down the stack.
  std::string nested = BlockBytes("LEAF___", 'I', "");
  for (int i = 0; i < 300; ++i) nested = BlockBytes("DEEP___", 'H', nested);
  WriteFileBytes(folder.File("deep.bin"), HeaderBytes("x") + nested);
  const std::string deepError = ErrorOf([&] { TBinaryFile(folder.File("deep.bin"), true); });
  EXPECT_NE(deepError.find("nested deeper than 256 levels"), std::string::npos) << deepError;
}

}  // namespace
}  // namespace vrk::files
