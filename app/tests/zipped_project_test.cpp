// Zipped projects made by Python's zipfile module: a packed reference
// project unpacks beside its archive (also with the extension in lower
// case), and archives whose entries would leave the folder, are links, or
// lie about their sizes are refused without writing outside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/tests/opened_project_support.h"
#include "app/zipped_project.h"
#include "cmake/test_support/requirements.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// The exit status is 0 only when the interpreter starts and can import zipfile, so a missing
// module counts as no Python.
bool PythonAvailable() { return std::system("/usr/bin/python3 -c 'import zipfile' >/dev/null 2>&1") == 0; }

// Runs a Python script with "folder" as the variable "folder".
void RunPython(const fs::path& folder, const std::string& body) {
  // The script lies beside the folder, not in it, and is removed after a successful run, so
  // neither the archive's folder nor a later snapshot contains it.
  const fs::path script = folder.parent_path() / (folder.filename().string() + "-make-zip.py");
  // The stream is a temporary, destroyed at the end of this statement; that flushes and closes the
  // script before Python reads it. The raw string keeps any backslashes in the folder's path as
  // they are.
  std::ofstream(script) << "import zipfile, stat, os\nfolder = r'''" << folder.string() << "'''\n" << body << "\n";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script.string()).c_str()), 0) << body;
  fs::remove(script);
}

// Gives each test its own temporary tree and a recorder that stands in for message boxes, so a
// test can read what was shown and queue the answers beforehand.
class ZippedProject : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also skips the test body, so the tests can rely on Python and on the
    // Archives folder being there.
    if (!VRK_AVAILABLE(PythonAvailable(), "/usr/bin/python3")) GTEST_SKIP() << "no Python";
    fs::create_directories(Archives);
  }
  files::testing::TTempFolder Root;
  // Initialised from Root, so Root has to stay declared before it.
  fs::path Archives = Root.Path() / "archives";
  runtime::TMessageBoxRecorder Boxes;
};

TEST_F(ZippedProject, PackedProjectUnpacksBesideItsArchive) {
  const std::string source = opened_project_testing::FootingSource().string();
  for (const char* name : {"footing2d.VRKZIP", "lower.vrkzip"}) {
    SCOPED_TRACE(name);
    const fs::path target = Archives / name;
    // The entries are renamed to the archive's own base name: lower.vrkzip holds lower.v2dx and
    // lower.v2dxdat/..., so the two rounds unpack side by side without meeting each other's files.
    const std::string base = fs::path(name).stem().string();
    RunPython(Archives, "src = r'''" + source +
                            "'''\n"
                            "with zipfile.ZipFile(os.path.join(folder, '" +
                            name +
                            "'), 'w', zipfile.ZIP_DEFLATED) as z:\n"
                            "    z.write(os.path.join(src, 'footing2d.v2dx'), '" +
                            base +
                            ".v2dx')\n"
                            "    for f in sorted(os.listdir(os.path.join(src, 'footing2d.v2dxdat'))):\n"
                            "        z.write(os.path.join(src, 'footing2d.v2dxdat', f), '" +
                            base + ".v2dxdat/' + f)\n");
    EXPECT_TRUE(UnpackZippedProject(target.string()));
    EXPECT_TRUE(fs::exists(Archives / (base + ".v2dx")));
    // One data file is compared byte for byte with its source, which shows that the compressed
    // content came through and not just the names.
    EXPECT_EQ(files::testing::ReadFileBytes(Archives / (base + ".v2dxdat") / "data.004"),
              files::testing::ReadFileBytes(fs::path(source) / "footing2d.v2dxdat" / "data.004"));
  }
  EXPECT_TRUE(Boxes.Entries().empty());
  // Not a zipped project: nothing happens, no message.
  EXPECT_FALSE(UnpackZippedProject((Archives / "footing2d.v2dx").string()));
  EXPECT_FALSE(UnpackZippedProject((Archives / "other.zip").string()));
  EXPECT_TRUE(Boxes.Entries().empty());
}

// Packs the reference project as "<folder>/<name>" (base name footing2d).
void PackReferenceProject(const fs::path& folder, const std::string& name) {
  const std::string source = opened_project_testing::FootingSource().string();
  RunPython(folder, "src = r'''" + source +
                        "'''\n"
                        "with zipfile.ZipFile(os.path.join(folder, '" +
                        name +
                        "'), 'w', zipfile.ZIP_DEFLATED) as z:\n"
                        "    z.write(os.path.join(src, 'footing2d.v2dx'), 'footing2d.v2dx')\n"
                        "    for f in sorted(os.listdir(os.path.join(src, 'footing2d.v2dxdat'))):\n"
                        "        z.write(os.path.join(src, 'footing2d.v2dxdat', f), 'footing2d.v2dxdat/' + f)\n");
}

// The files of the folder but the archives.
std::map<std::string, std::string> WithoutArchives(const fs::path& folder) {
  // The filter matches the upper-case extension only, which is the one the callers use. Everything
  // else is kept with its content, so comparing two of these maps finds added, missing and changed
  // files.
  std::map<std::string, std::string> files = files::testing::FolderSnapshot(folder);
  std::erase_if(files, [](const auto& entry) { return entry.first.ends_with(".VRKZIP"); });
  return files;
}

TEST_F(ZippedProject, AProjectAlreadyBesideTheArchiveIsReplacedOnlyWhenTheUserAgrees) {
  PackReferenceProject(Archives, "footing2d.VRKZIP");
  const std::string archive = (Archives / "footing2d.VRKZIP").string();
  ASSERT_TRUE(UnpackZippedProject(archive));
  EXPECT_TRUE(Boxes.Entries().empty()) << "nothing was in the way";
  // The user's own work in the unpacked project.
  std::ofstream(Archives / "footing2d.v2dxdat" / "data.ant") << "<PlotAnnotations/>";
  // Taken after data.ant is written, so the comparison below also proves that the user's added
  // file survives.
  const auto before = WithoutArchives(Archives);

  // Kept: the folder stays as it was, byte for byte, and nothing is left
  // of the unpacking.
  EXPECT_FALSE(UnpackZippedProject(archive));
  ASSERT_EQ(Boxes.Entries().size(), 1u);
  EXPECT_EQ(Boxes.Entries()[0].Caption, "Zipped project");
  // The question names both things in the way, the project file and its data folder, on lines of
  // their own.
  EXPECT_NE(Boxes.Entries()[0].Text.find("footing2d.v2dx\nfooting2d.v2dxdat"), std::string::npos)
      << Boxes.Entries()[0].Text;
  EXPECT_EQ(WithoutArchives(Archives), before);

  // Replaced: the archive's project takes the place of the one there.
  Boxes.Clear();
  // The answer has to be queued before the call, because the question is asked and answered inside
  // it.
  Boxes.QueueAnswer(runtime::IDYES);
  EXPECT_TRUE(UnpackZippedProject(archive));
  // data.ant is not in the archive, so its absence shows that the old data folder was replaced as
  // a whole and not merged with the new one.
  EXPECT_FALSE(fs::exists(Archives / "footing2d.v2dxdat" / "data.ant"));
  EXPECT_EQ(files::testing::ReadFileBytes(Archives / "footing2d.v2dxdat" / "data.msh"),
            files::testing::ReadFileBytes(opened_project_testing::FootingSource() / "footing2d.v2dxdat" / "data.msh"));
  // The unpacking works under temporary names containing ".unpacking"; none of them may remain
  // once it has succeeded.
  for (const auto& entry : fs::directory_iterator(Archives))
    EXPECT_EQ(entry.path().filename().string().find(".unpacking"), std::string::npos) << entry.path();
}

TEST_F(ZippedProject, ADamagedArchiveLeavesTheProjectBesideItWhole) {
  PackReferenceProject(Archives, "footing2d.VRKZIP");
  const std::string archive = (Archives / "footing2d.VRKZIP").string();
  ASSERT_TRUE(UnpackZippedProject(archive));
  // Bytes of the last entries garbled: the entries before them unpack, then
  // the unpacking fails.
  std::string bytes = files::testing::ReadFileBytes(archive);
  // These four bytes mark a header in a zip's central directory; searching from the end finds the
  // last one. The check for more than 300 keeps central - 200 inside the string.
  const std::size_t central = bytes.rfind(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  ASSERT_GT(central, 300u);
  // XOR with a non-zero mask changes every byte it touches, for instance 0x00 to 0x5A, so all 100
  // bytes differ from before whatever they held.
  for (std::size_t i = central - 200; i < central - 100; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
  const auto before = WithoutArchives(Archives);
  // With the replacement agreed to, the false result comes from the damage and not from a refusal.
  Boxes.QueueAnswer(runtime::IDYES);
  EXPECT_FALSE(UnpackZippedProject(archive));
  ASSERT_FALSE(Boxes.Entries().empty());
  // The question about replacing can come before the error, so only the last box is compared.
  EXPECT_EQ(Boxes.Entries().back().Text, "Error unpacking: " + archive);
  EXPECT_EQ(WithoutArchives(Archives), before);
  EXPECT_TRUE(fs::exists(Archives / "footing2d.v2dxdat" / "data.msh"));
}

TEST_F(ZippedProject, HostileEntriesAreRefusedAndNothingLandsOutside) {
  struct Case {
    const char* Name;
    const char* Writes;
  };
  // In the symlink and device cases, create_system 3 marks a Unix entry, whose file mode sits in
  // the upper 16 bits of external_attr; hence the shift. The backslash name passes through two
  // levels of escaping and ends up as ..\x. The nested name enters a folder first and then climbs
  // one level further than it went in.
  const Case cases[] = {
      {"dotdot", "    z.writestr('ok.txt', 'fine')\n    z.writestr('../x', 'escaped')\n"},
      {"nested", "    z.writestr('a/../../x', 'escaped')\n"},
      {"absolute", "    z.writestr('/abs', 'escaped')\n"},
      {"backslash", "    z.writestr('..\\\\x', 'escaped')\n"},
      {"symlink",
       "    info = zipfile.ZipInfo('link')\n"
       "    info.create_system = 3\n"
       "    info.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
       "    z.writestr(info, '../x')\n"},
      {"device",
       "    info = zipfile.ZipInfo('dev')\n"
       "    info.create_system = 3\n"
       "    info.external_attr = (stat.S_IFCHR | 0o666) << 16\n"
       "    z.writestr(info, '')\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Boxes.Clear();
    const fs::path folder = Archives / c.Name;
    fs::create_directories(folder);
    RunPython(folder, std::string("with zipfile.ZipFile(os.path.join(folder, 'p.VRKZIP'), 'w') as z:\n") + c.Writes);
    // The snapshot covers the whole root and not just the case's folder, since an entry named ../x
    // would land one level up, among the other archives. It is taken after packing, so the archive
    // itself is part of it.
    const auto outside = files::testing::FolderSnapshot(Root.Path());
    EXPECT_FALSE(UnpackZippedProject((folder / "p.VRKZIP").string()));
    ASSERT_EQ(Boxes.Entries().size(), 1u);
    EXPECT_EQ(Boxes.Entries()[0].Text, "Error unpacking: " + (folder / "p.VRKZIP").string());
    EXPECT_EQ(Boxes.Entries()[0].Caption, "Error");
    // Entries are all checked first: not even the harmless one is written.
    EXPECT_EQ(files::testing::FolderSnapshot(Root.Path()), outside);
  }
}

TEST_F(ZippedProject, LinkAlreadyInTheFolderIsNotWrittenThrough) {
  const fs::path folder = Archives / "planted";
  fs::create_directories(folder);
  files::testing::TTempFolder elsewhere;
  // The entry data/file.txt has a harmless name; only the link already standing at "data" would
  // lead the write out of the folder.
  fs::create_directory_symlink(elsewhere.Path(), folder / "data");
  RunPython(folder,
            "with zipfile.ZipFile(os.path.join(folder, 'p.VRKZIP'), 'w') as z:\n"
            "    z.writestr('data/file.txt', 'content')\n");
  EXPECT_FALSE(UnpackZippedProject((folder / "p.VRKZIP").string()));
  EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
}

TEST_F(ZippedProject, DamagedArchiveIsAnError) {
  // The text starts with the letters PK like a real zip but has no directory behind them.
  std::ofstream(Archives / "broken.VRKZIP") << "PK not really a zip";
  EXPECT_FALSE(UnpackZippedProject((Archives / "broken.VRKZIP").string()));
  ASSERT_EQ(Boxes.Entries().size(), 1u);
  std::string error;
  // DeCompress reports through its error argument, so a failure can be checked here without a
  // message box.
  EXPECT_FALSE(DeCompress((Archives / "missing.VRKZIP").string(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vrk::app

namespace vrk::app {
namespace {

// The uncompressed size stands at offset 22 of the local header and at offset 24 of the central
// one. Both are patched to 10, so the headers agree with each other and only the data contradicts
// them; the compressed size stays 1000. The entry is stored uncompressed so that its data needs no
// decoding.
TEST_F(ZippedProject, EntryLargerThanDeclaredIsRefusedAndNotLeftBehind) {
  const fs::path folder = Archives / "lying";
  fs::create_directories(folder);
  // A stored entry of 1000 bytes whose headers claim 10.
  RunPython(folder,
            "import struct\n"
            "path = os.path.join(folder, 'p.VRKZIP')\n"
            "with zipfile.ZipFile(path, 'w', zipfile.ZIP_STORED) as z:\n"
            "    z.writestr('big.txt', b'x' * 1000)\n"
            "b = bytearray(open(path, 'rb').read())\n"
            "struct.pack_into('<I', b, 22, 10)\n"
            "i = b.find(b'PK\\x01\\x02')\n"
            "struct.pack_into('<I', b, i + 24, 10)\n"
            "open(path, 'wb').write(b)\n");
  std::string error;
  EXPECT_FALSE(DeCompress((folder / "p.VRKZIP").string(), error));
  EXPECT_FALSE(error.empty());
  // Finding out takes reading the data, so whatever was written by then has to be removed again.
  EXPECT_FALSE(fs::exists(folder / "big.txt"));
}

}  // namespace
}  // namespace vrk::app
