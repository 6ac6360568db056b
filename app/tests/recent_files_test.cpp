// The recent-files list: which program lists an entry, how an entry is
// read back into a path and a step, and the list in the user registry
// (read back with Python's json as an independent check).

#include "app/recent_files.h"

#include <gtest/gtest.h>

#include "files/tests/test_support.h"
#include "runtime/tests/python_helper.h"
#include "runtime/user_registry.h"
#include "test_support/requirements.h"

namespace vrk::app {
namespace {

TEST(RecentFiles, ProductTypeOfAnEntry) {
  struct TCase {
    const char* Entry;
    files::TProductType Expected;
  };
  // The path is the text before "(" less one character, and its suffix decides. For
  // "footing.v2dx(step 4)" that leaves "footing.v2d", which matches nothing. Suffixes are matched
  // in either case, but the data folder's name is not: "footing.V2DXDAT" is not taken for a 2D
  // folder, so its ".vrk" counts as 3D.
  const TCase cases[] = {
      {"/home/u/footing.v2dx (step 4)", files::pt2DX},
      {"C:\\p\\Footing.V2DX (step 4)", files::pt2DX},
      {"/home/u/tunnel.v3d (step 12)", files::pt3D},
      {"/home/u/tunnel.V3D (step L2)", files::pt3D},
      // A ".vrk" inside a 2D data folder is 2D, any other is 3D.
      {"/home/u/footing.v2dxdat/data.vrk (step 1)", files::pt2DX},
      {"C:\\u\\footing.v2dxdat\\data.vrk (step 1)", files::pt2DX},
      {"/home/u/footing.V2DXDAT/data.vrk (step 1)", files::pt3D},
      {"/home/u/tunnel.v3ddat/data.VRK (step 1)", files::pt3D},
      {"/home/u/notes.txt (step 1)", files::ptUnsupported},
      // Without "(" there is no base to test.
      {"/home/u/footing.v2dx", files::ptUnsupported},
      {"", files::ptUnsupported},
      // The blank before "(" is dropped whatever it is.
      {"/home/u/footing.v2dx(step 4)", files::ptUnsupported},
  };
  for (const TCase& c : cases) EXPECT_EQ(MRUEntryProductType(c.Entry), c.Expected) << c.Entry;

  EXPECT_TRUE(AcceptMRUFile(files::pt2DX, "/a/b.v2dx (step 1)"));
  EXPECT_FALSE(AcceptMRUFile(files::pt2DX, "/a/b.v3d (step 1)"));
  EXPECT_TRUE(AcceptMRUFile(files::pt3D, "/a/b.v3d (step 1)"));
  // As a filter, ptUnsupported lets everything through, even text that is no project path.
  EXPECT_TRUE(AcceptMRUFile(files::ptUnsupported, "/a/b.v3d (step 1)"));
  EXPECT_TRUE(AcceptMRUFile(files::ptUnsupported, "anything"));
}

TEST(RecentFiles, EntryReadBackIntoPathAndStep) {
  struct TCase {
    const char* Entry;
    const char* Path;
    const char* Step;
  };
  // The parentheses of a folder such as "(old)" stay in the path. The step is kept as text because
  // it may be "L2", and it is empty when the entry names none.
  const TCase cases[] = {
      {"/home/u/footing.v2dx (step 4)", "/home/u/footing.v2dx", "4"},
      {"/home/u/(old)/footing.v2dx (step L2)", "/home/u/(old)/footing.v2dx", "L2"},
      {"/home/u/footing.v2dx", "/home/u/footing.v2dx", ""},
  };
  for (const TCase& c : cases) {
    const TRecentFileRequest request = ParseRecentFileEntry(c.Entry);
    EXPECT_EQ(request.Path, c.Path) << c.Entry;
    EXPECT_EQ(request.StepText, c.Step) << c.Entry;
  }
}

TEST(RecentFiles, TenNewestFirstInTheRegistry) {
  files::testing::TTempFolder folder;
  const std::string file = folder.File("registry.json");
  {
    // The inner scope ends the first registry and list, so what is checked after it must have come
    // from the file.
    runtime::TUserRegistry registry(file);
    TRecentFilesList list(registry);
    // Twelve additions leave projects 11 down to 2. Adding project 5 again moves it to the top
    // without a duplicate, so project 2 stays last at index 9, and the empty entry is ignored.
    for (int i = 0; i < 12; ++i) list.Add("/p/project" + std::to_string(i) + ".v2dx (step " + std::to_string(i) + ")");
    list.Add("/p/project5.v2dx (step 5)");  // moves to the top
    list.Add("");
    ASSERT_EQ(list.Entries().size(), 10u);
    EXPECT_EQ(list.Entries()[0], "/p/project5.v2dx (step 5)");
    EXPECT_EQ(list.Entries()[1], "/p/project11.v2dx (step 11)");
    EXPECT_EQ(list.Entries()[9], "/p/project2.v2dx (step 2)");
    list.Remove("/p/project3.v2dx (step 3)");
    // Removing project 3 left nine entries, so this one makes ten again and pushes none out.
    list.Add("/q/tunnel.v3d (step 1)");
  }
  runtime::TUserRegistry registry(file);
  TRecentFilesList list(registry);
  list.Load();
  ASSERT_EQ(list.Entries().size(), 10u);
  EXPECT_EQ(list.Entries()[0], "/q/tunnel.v3d (step 1)");
  EXPECT_EQ(list.Entries()[1], "/p/project5.v2dx (step 5)");
  // Nine of the ten entries are 2D, so the limit of 4 cuts the result. The 3D entry at the top is
  // skipped and does not use up a place.
  EXPECT_EQ(list.AcceptedEntries(files::pt2DX, 4).size(), 4u);
  EXPECT_EQ(list.AcceptedEntries(files::pt2DX, 4)[0], "/p/project5.v2dx (step 5)");
  EXPECT_EQ(list.AcceptedEntries(files::pt3D), (std::vector<std::string>{"/q/tunnel.v3d (step 1)"}));

  if (VRK_AVAILABLE(runtime::testing::PythonAvailable(), "python3")) {
    // Python reads the values "0".."9" of the MRU key back, in order.
    bool ok = false;
    // The key is one string with backslashes between its parts; chr(92) makes them without
    // escaping through both C++ and Python. A gap in the numbering would raise a KeyError in the
    // loop, so the script also checks that the values run from "0" without holes.
    const std::string output = runtime::testing::RunPython(
        "import json, sys\n"
        "data = json.load(open('" +
            file +
            "'))\n"
            "values = data[chr(92).join(['software', 'gorvan', 'output', 'mru'])]\n"
            "for i in range(len(values)): sys.stdout.write(values[str(i)] + '\\n')\n",
        &ok);
    ASSERT_TRUE(ok) << output;
    std::string expected;
    for (const std::string& entry : list.Entries()) expected += entry + "\n";
    EXPECT_EQ(output, expected);
  }
}

TEST(RecentFiles, StaleEntriesBeyondTheListAreNotRead) {
  files::testing::TTempFolder folder;
  runtime::TUserRegistry registry(folder.File("registry.json"));
  registry.WriteString(kRecentFilesKey, "0", "/p/a.v2dx (step 1)");
  registry.WriteString(kRecentFilesKey, "2", "/p/c.v2dx (step 1)");  // a gap ends the list
  TRecentFilesList list(registry);
  // Loading counts up from "0" and stops at the first missing value, here "1", so the entry under
  // "2" is never reached.
  list.Load();
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/p/a.v2dx (step 1)"}));
  // Adding writes the list back: the new entry becomes "0", the old one moves to "1", and the
  // leftover "2" is deleted. Otherwise it would join the list once the numbering reached it.
  list.Add("/p/b.v2dx (step 2)");
  EXPECT_FALSE(registry.ValueExists(kRecentFilesKey, "2"));
  EXPECT_EQ(registry.ReadString(kRecentFilesKey, "1").value_or(""), "/p/a.v2dx (step 1)");
}

}  // namespace
}  // namespace vrk::app
