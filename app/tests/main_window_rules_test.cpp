// The main window's smaller rules: the call type by project status, the
// plot-type box and buttons, the five manipulator mirrors and the caption.

#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/call_type_for_status.h"
#include "app/help_links.h"
#include "app/main_window_caption.h"
#include "app/manipulator_mirrors.h"
#include "app/plot_type_box.h"
#include "app/tests/fake_main_window_host.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/message_box.h"

namespace vrk::app {
namespace {

TEST(AskCallTypeForStatus, AnswerByStatus) {
  struct TCase {
    int Status;
    int Answer;  // queued answer of a question
    model::TCallType Expected;
    int Boxes;
  };
  const TCase cases[] = {
      {2, 0, model::TCallType::GeneratedMesh, 0},
      {3, runtime::IDYES, model::TCallType::GeneratedMesh, 1},
      {3, runtime::IDNO, model::TCallType::Undefined, 1},
      {4, 0, model::TCallType::Preview, 0},  // the chooser's answer
      {6, 0, model::TCallType::CalculationResults, 0},
      {0, 0, model::TCallType::Undefined, 1},
      {1, 0, model::TCallType::Undefined, 1},
      {5, 0, model::TCallType::Undefined, 1},
  };
  for (const TCase& c : cases) {
    runtime::TMessageBoxRecorder boxes;
    if (c.Answer != 0) boxes.QueueAnswer(c.Answer);
    std::vector<std::string> chosen;
    const TCallTypeChooser chooser = [&](const std::string& file) {
      chosen.push_back(file);
      return model::TCallType::Preview;
    };
    EXPECT_EQ(AskCallTypeForStatus(c.Status, "\\\\?\\/p/footing.v2dx", chooser), c.Expected) << c.Status;
    EXPECT_EQ(static_cast<int>(boxes.Entries().size()), c.Boxes) << c.Status;
    EXPECT_EQ(chosen.size(), c.Status == 4 ? 1u : 0u);
    if (c.Status == 3) {
      EXPECT_EQ(boxes.Entries()[0].Caption, "Error");
      EXPECT_EQ(boxes.Entries()[0].Text,
                "The selected calculation step was not found.\nThe file \"/p/footing.v2dx\" has probably been "
                "removed.\nDo you want to view the generated mesh?");
      EXPECT_EQ(boxes.Entries()[0].Flags & 0x0F, runtime::MB_YESNO);
    } else if (c.Boxes == 1) {
      EXPECT_EQ(boxes.Entries()[0].Caption, "Error");
      EXPECT_EQ(boxes.Entries()[0].Text,
                "The selected calculation step was not found.\nThe mesh has not been generated for this project.\n"
                "The selected project \"/p/footing.v2dx\" cannot be opened with output.");
    }
  }
  // Without a dialog the choice is no call type.
  EXPECT_EQ(AskCallTypeForStatus(4, "/p/footing.v2dx", nullptr), model::TCallType::Undefined);
}

TEST(PlotTypeBox, ItemsButtonsAndSelection) {
  testing::TFakePlotView view;
  view.Available = plot::PlotTypeBit(plot::ptShadings) | plot::PlotTypeBit(plot::ptNodeLabels) |
                   plot::PlotTypeBit(plot::ptStressPointLabels) | plot::PlotTypeBit(plot::ptContourLines);
  view.Current = plot::ptShadings;
  TPlotTypeBoxState state = PlotTypeBoxState(&view);
  EXPECT_EQ(state.Items, (std::vector<plot::TPlotType>{plot::ptContourLines, plot::ptShadings, plot::ptNodeLabels,
                                                       plot::ptStressPointLabels}));
  EXPECT_EQ(state.Selected, 1);
  EXPECT_TRUE(state.Enabled);
  EXPECT_EQ(state.PressedButton, plot::ptShadings);
  int visible = 0;
  for (bool shown : state.ButtonVisible) visible += shown ? 1 : 0;
  EXPECT_EQ(visible, 2);
  EXPECT_TRUE(state.ButtonVisible[plot::ptContourLines]);
  EXPECT_FALSE(state.ButtonVisible[26]);
  EXPECT_FALSE(state.ButtonVisible[27]);

  // The node labels shown: selected in the box, no button pressed.
  view.Current = plot::ptNodeLabels;
  state = PlotTypeBoxState(&view);
  EXPECT_EQ(state.Selected, 2);
  EXPECT_EQ(state.PressedButton, -1);

  // A current type the view does not offer: nothing selected, box disabled.
  view.Current = plot::ptIsoAreas;
  state = PlotTypeBoxState(&view);
  EXPECT_EQ(state.Selected, -1);
  EXPECT_FALSE(state.Enabled);
  EXPECT_EQ(state.PressedButton, -1);

  // No plot view, or one without display manager: all empty.
  for (const IActivePlotView* none :
       {static_cast<const IActivePlotView*>(nullptr), static_cast<const IActivePlotView*>(&view)}) {
    view.DisplayManager = false;
    state = PlotTypeBoxState(none);
    EXPECT_TRUE(state.Items.empty());
    EXPECT_FALSE(state.Enabled);
    for (bool shown : state.ButtonVisible) EXPECT_FALSE(shown);
  }
}

TEST(ManipulatorMirrors, ToolBarTakesRotatePanAndZoom) {
  struct TCase {
    std::vector<int> Pictures;
    std::array<int, kMirrorButtonCount> Tags;
    std::array<bool, kMirrorButtonCount> Visible;
    std::vector<bool> Panel;
    bool ZoomSeparator;
    bool PanRotateSeparator;
  };
  const TCase cases[] = {
      // Six manipulators, five of them mirrored: one stays on the panel;
      // rotate and the zoom reset leave the panel but their mirrors stay
      // hidden (the tool bar's "Reset view" does what the zoom reset does).
      {{3, 0, 1, 2, 11, 12},
       {1, 2, 3, 4, 5},
       {false, true, true, true, false},
       {true, false, false, false, false, false},
       true,
       true},
      // Only pan: no zoom separator; the zoom mirrors mirror nothing.
      {{1, 7}, {-1, 0, -1, -1, -1}, {false, true, false, false, false}, {false, true}, false, true},
      // Only rotate: its mirror is hidden, so neither separator shows.
      {{0}, {0, -1, -1, -1, -1}, {false, false, false, false, false}, {false}, false, false},
      {{12}, {-1, -1, -1, -1, 0}, {false, false, false, false, false}, {false}, false, false},
      {{}, {-1, -1, -1, -1, -1}, {false, false, false, false, false}, {}, false, false},
  };
  for (const TCase& c : cases) {
    const TManipulatorMirrors mirrors = AssignManipulatorMirrors(c.Pictures);
    EXPECT_EQ(mirrors.Tags, c.Tags);
    EXPECT_EQ(mirrors.Visible, c.Visible);
    EXPECT_EQ(mirrors.PanelVisible, c.Panel);
    EXPECT_EQ(mirrors.ZoomSeparatorVisible, c.ZoomSeparator);
    EXPECT_EQ(mirrors.PanRotateSeparatorVisible, c.PanRotateSeparator);
  }
}

TEST(MainWindowCaption, NameVersionAndServer) {
  TCaptionSource source;
  source.Package = "Gorvan 2D";
  source.Version = {23, 1, 0, 815};
  EXPECT_EQ(MainWindowCaption(source), "Gorvan 2D Output");
  source.ShowVersion = true;
  EXPECT_EQ(MainWindowCaption(source), "Gorvan 2D Output (23.1.0.815)");
  source.ServerActive = true;
  source.ServerPort = 10000;
  EXPECT_EQ(MainWindowCaption(source), "Gorvan 2D Output (23.1.0.815) --- SERVER ACTIVE on port 10000 (UNSECURED)");
  source.ShowVersion = false;
  source.ServerHasPassword = true;
  EXPECT_EQ(MainWindowCaption(source), "Gorvan 2D Output --- SERVER ACTIVE on port 10000 (SECURED)");
  // The active view in brackets at the end, as a maximised view's title
  // extends the caption.
  source.ActiveViewTitle = "footing2d - Model (2)";
  EXPECT_EQ(MainWindowCaption(source),
            "Gorvan 2D Output --- SERVER ACTIVE on port 10000 (SECURED) - [footing2d - Model (2)]");

  runtime::SetHiddenToggleQuery([](std::string_view name) { return name == "DISPLAY_BUILD_IN_CAPTION"; });
  EXPECT_TRUE(ShowVersionInCaption());
  runtime::SetHiddenToggleQuery(nullptr);
}

TEST(MainWindowCaption, TheVersionShowsUnderATracer) {
  struct TCase {
    const char* Status;
    bool Traced;
  };
  const TCase cases[] = {
      {"Name:\tapp\nState:\tR (running)\nTracerPid:\t0\nUid:\t1000\n", false},
      {"Name:\tapp\nTracerPid:\t4711\nUid:\t1000\n", true},
      {"Name:\tapp\nTracerPid:\t10", true},
      {"Name:\tapp\nTracerPid:\t00\n", false},
      {"Name:\tapp\nTracerPid:\t\n", false},
      {"Name:\tapp\nTracerPid:\tx1\n", false},
      {"Name:\tTracerPid:\t7\nTracerPid:\t0\n", false},
      {"Name:\tapp\nUid:\t1000\n", false},
      {"", false},
  };
  for (const TCase& entry : cases) EXPECT_EQ(TracerNamedInStatus(entry.Status), entry.Traced) << entry.Status;

  // The process's own file, in a child that asks its parent to trace it:
  // asked before, the caption learns of the tracer within a second (the
  // child answers 1 for "untraced, then traced").
  runtime::SetHiddenToggleQuery(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool before = ShowVersionInCaption();
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
    ::usleep(1100 * 1000);
    ::_exit(!before && ShowVersionInCaption() ? 1 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "this machine refuses to trace a child";
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(HelpLinks, ManualsBelowTheProgramFolder) {
  for (const char* folder : {"/opt/gorvan", "/opt/gorvan/"}) {
    const std::string manuals = ManualsFolder(folder, "English");
    EXPECT_EQ(manuals, "/opt/gorvan/Manuals/English/");
    EXPECT_EQ(ManualFile(manuals), "/opt/gorvan/Manuals/English/contents.pdf");
    EXPECT_EQ(CommandReferenceFile(manuals), "/opt/gorvan/Manuals/English/contents.html");
  }
  EXPECT_NE(InstructionMoviesAddress(true), InstructionMoviesAddress(false));
  EXPECT_EQ(GraphicsCardCopiedMessage().rfind("Your graphics card information is now copied to the clipboard.\n", 0),
            0u);
}

}  // namespace
}  // namespace vrk::app
