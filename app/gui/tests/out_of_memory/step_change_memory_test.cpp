// Memory running out in a step change of the main window's step box, and
// in a view's result read: the allocation hook of this program fails one
// request at a point of a table (early in the reading, half way through
// it, the first large one, while the views build on the new step), for a
// step of the shown phase and one of the phase before, on footing2d and
// footing3d opened in the real main window; also the first request once the
// project's script objects of the former phase start to be destroyed (a
// step of the same phase keeps them), which must not fail their
// destruction half-way. Each time the program goes on,
// one box says that memory is short and how much the step needs, and the
// project, its step box and its view stay on the step they showed, with
// the values of a fresh opening bit for bit; a change without the hook then
// succeeds.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/out_of_memory/allocation_hook.h"
#include "app/output_project_manager.h"
#include "app/tests/element_node_values.h"
#include "objectmodel/vrk_object.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/entity_proxy.h"
#include "runtime/multicast_event.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;
using gui_testing::TOpenedMainWindow;
using value_testing::ElementNodeValues;

std::size_t Differing(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  return differing;
}

// What the project was told of its step; arms the hook when told, for the
// cases that fail in the views' rebuild.
class TStepChangedMark {
 public:
  explicit TStepChangedMark(TOutputProjectManager& project) {
    runtime::TMulticastEventManager::Register(this);
    project.OnStepChanged().AddHandler(TStepChangedEvent::Bind<&TStepChangedMark::Changed>(this));
  }
  ~TStepChangedMark() { runtime::TMulticastEventManager::Unregister(this); }
  TStepChangedMark(const TStepChangedMark&) = delete;
  TStepChangedMark& operator=(const TStepChangedMark&) = delete;

  void Changed(model::TModel*, int, int) {
    RequestsWhenTold = memory_testing::Requests();
    if (ArmWhenTold > 0) memory_testing::ArmAfter(ArmWhenTold);
    ArmWhenTold = 0;
  }

  long RequestsWhenTold = 0;
  long ArmWhenTold = 0;
};

// The size of the files a change to "step" of "phase" reads, in whole MB.
long StepMegabytes(const TOpenedMainWindow& opened, int step, int phase) {
  char step3[8];
  std::snprintf(step3, sizeof step3, "%03d", step);
  char phase2[8];
  std::snprintf(phase2, sizeof phase2, "%02d", phase);
  std::uintmax_t bytes = 0;
  for (const std::string& name : {std::string("data.") + step3, std::string("data.e") + phase2,
                                  std::string("data.l") + phase2, std::string("data.w") + phase2})
    if (fs::exists(opened.Footing.Data(name))) bytes += fs::file_size(opened.Footing.Data(name));
  return static_cast<long>((bytes + (1U << 20) - 1) >> 20);
}

struct TSample {
  files::TProductType Product;
  const char* Folder;
  const char* File;
};

class StepChangeOutOfMemory : public ::testing::TestWithParam<TSample> {
 protected:
  StepChangeOutOfMemory() : Opened(GetParam().Product, GetParam().Folder, GetParam().File) {}
  ~StepChangeOutOfMemory() override { memory_testing::Disarm(); }

  // The user picks "step" in the step box, switched to list steps; "arm"
  // runs right before the pick is handled.
  void Choose(int step, const std::function<void()>& arm = {}) {
    Opened.Window->StepsToolBar()->Box().SwitchMode(true);
    const std::vector<TStepsBoxItem>& items = Opened.Window->StepsToolBar()->Box().Items();
    int index = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
      if (items[i].Step && items[i].Step->Step() == step) index = i;
    ASSERT_GE(index, 0) << "the step box lists no step " << step;
    QComboBox* combo = Opened.Window->StepsToolBar()->StepsCombo();
    combo->setCurrentIndex(index);
    if (arm) arm();
    emit combo->activated(index);
  }
  std::string Boxes() const {
    std::string texts;
    for (const auto& entry : Opened.Footing.Boxes.Entries()) texts += entry.Caption + ": " + entry.Text + "\n";
    return texts;
  }

  TOpenedMainWindow Opened;
};

TEST_P(StepChangeOutOfMemory, ARefusedStepLeavesTheShownStepAsAFreshOpeningShowsIt) {
  ASSERT_TRUE(Opened.Open());
  QTest::qWait(200);
  ASSERT_EQ(Opened.Window->ProjectCount(), 1);
  TOutputProjectManager& project = *Opened.Window->Project(0);
  ASSERT_EQ(project.GetStep(), 4);
  ASSERT_EQ(project.GetPhase(), 2);
  Opened.Window->StepsToolBar()->Box().SwitchMode(true);
  QComboBox* combo = Opened.Window->StepsToolBar()->StepsCombo();
  const QString shownText = combo->currentText();
  const std::vector<std::uint64_t> shownValues = ElementNodeValues(project);
  const QImage shownPicture = Opened.ViewPicture();
  ASSERT_FALSE(shownPicture.isNull());

  // Within the shown phase, and into the phase before (whose materials are
  // read too).
  TStepChangedMark mark(project);
  // Small steps may read nothing large into fresh memory; the large-request
  // case needs one target that does.
  long largeInAnyReading = 0;
  for (const int target : {3, project.PhaseList()->DetermineLastStepOfPhase(1)}) {
    SCOPED_TRACE("step " + std::to_string(target));
    const int phaseOfTarget = project.PhaseList()->GetPhaseOfStep(target)->ID();
    // A change there and back that succeeds: how many requests the reading
    // makes (until the step is told), how many of them are large, and how
    // many the views' rebuild makes after it.
    long start = memory_testing::Requests();
    long startLarge = memory_testing::LargeRequests();
    long largeWhenTold = 0;
    Choose(target);
    ASSERT_EQ(project.GetStep(), target);
    const long reading = mark.RequestsWhenTold - start;
    const long rebuild = memory_testing::Requests() - mark.RequestsWhenTold;
    largeWhenTold = memory_testing::LargeRequests() - startLarge;
    QTest::qWait(100);
    Choose(4);
    QTest::qWait(100);
    ASSERT_EQ(project.GetStep(), 4);
    ASSERT_GT(reading, 100);
    ASSERT_GT(rebuild, 10);
    largeInAnyReading += largeWhenTold;
    EXPECT_EQ(Differing(ElementNodeValues(project), shownValues), 0U) << "after a change there and back";
    Opened.Footing.Boxes.Clear();

    const std::string expected = "Not enough memory to read step " + std::to_string(target) + " of phase " +
                                 std::to_string(phaseOfTarget) + " (needs about " +
                                 std::to_string(StepMegabytes(Opened, target, phaseOfTarget)) + " MB)";
    struct TCase {
      const char* Name;
      long Requests;
      std::size_t MinimumSize;
      long WhenTold;  // > 0: armed when the step is told, for this request
      // Not null: armed for the first request once this object of the
      // former step starts its destruction.
      objectmodel::TVrkObject* (*Destroyed)(TOutputProjectManager&) = nullptr;
    };
    using objectmodel::TVrkObject;
    const auto soilElements = [](TOutputProjectManager& p) -> TVrkObject* { return p.MeshSoilElementsProxy(); };
    const auto nodes = [](TOutputProjectManager& p) -> TVrkObject* { return p.MeshNodesProxy(); };
    const auto lastEntity = [](TOutputProjectManager& p) -> TVrkObject* {
      return p.EntityProxies().empty() ? nullptr : p.EntityProxies().back();
    };
    const std::vector<TCase> cases = {
        {"the first request", 1, 0, 0},
        {"a tenth into the reading", reading / 10, 0, 0},
        {"half way through the reading", reading / 2, 0, 0},
        {"late in the reading", reading * 9 / 10, 0, 0},
        {"the first large request", 1, memory_testing::kLargeRequest, 0},
        {"early in the views' rebuild", 0, 0, 2},
        {"half way through the views' rebuild", 0, 0, rebuild / 2},
        {"late in the views' rebuild", 0, 0, rebuild * 9 / 10},
        {"as the soil elements' script object is destroyed", 0, 0, 0, soilElements},
        {"as the nodes' script object is destroyed", 0, 0, 0, nodes},
        {"as an entity's script object is destroyed", 0, 0, 0, lastEntity},
    };
    for (const TCase& failing : cases) {
      SCOPED_TRACE(failing.Name);
      // Within the shown phase the step change keeps the entity tree and
      // the script objects over it: none of them is destroyed.
      if (failing.Destroyed != nullptr && phaseOfTarget == project.GetPhase()) continue;
      Opened.Footing.Boxes.Clear();
      const int failures = memory_testing::Failures();
      long armedAt = 0;
      Choose(target, [&] {
        armedAt = memory_testing::Requests();
        if (failing.Destroyed != nullptr) {
          TVrkObject* object = failing.Destroyed(project);
          ASSERT_NE(object, nullptr) << "the project holds no such object";
          object->AddPermanentDestroyCallback(&mark, [](TVrkObject*) { memory_testing::ArmAfter(1); });
        } else if (failing.WhenTold > 0)
          mark.ArmWhenTold = failing.WhenTold;
        else
          memory_testing::ArmAfter(failing.Requests, failing.MinimumSize);
      });
      memory_testing::Disarm();
      mark.ArmWhenTold = 0;
      QTest::qWait(100);
      if (failing.WhenTold == 0 && failing.MinimumSize == 0 && failing.Destroyed == nullptr &&
          memory_testing::Failures() == failures && project.GetStep() == target) {
        // A reading after the refusals of the cases before makes fewer
        // requests than the first one measured above (about half on
        // footing2d), and the whole change made fewer than the point: the
        // point is taken again from the reading this change just made.
        const long shorterReading = mark.RequestsWhenTold - armedAt;
        ASSERT_LT(shorterReading, failing.Requests);
        Opened.Footing.Boxes.Clear();
        Choose(4);
        QTest::qWait(100);
        ASSERT_EQ(project.GetStep(), 4);
        Choose(target, [&] { memory_testing::ArmAfter(failing.Requests * shorterReading / reading); });
        memory_testing::Disarm();
        QTest::qWait(100);
      }
      if (failing.MinimumSize > 0 && memory_testing::Failures() == failures) {
        // The reading asked for no large block this time (what the change
        // before read it into was kept), so nothing failed: the change went
        // through as any other.
        EXPECT_TRUE(Opened.Footing.Boxes.Entries().empty()) << Boxes();
        EXPECT_EQ(project.GetStep(), target);
        Choose(4);
        QTest::qWait(100);
        ASSERT_EQ(project.GetStep(), 4);
        continue;
      }
      ASSERT_EQ(memory_testing::Failures(), failures + 1) << "the hook failed no request";

      ASSERT_EQ(Opened.Window->ProjectCount(), 1) << Boxes();
      ASSERT_EQ(Opened.Footing.Boxes.Entries().size(), 1U) << Boxes();
      EXPECT_EQ(Opened.Footing.Boxes.Entries()[0].Text, expected);
      EXPECT_EQ(Opened.Footing.Boxes.Entries()[0].Caption, "Data model status");
      EXPECT_FALSE(project.HoldsNoStep());
      EXPECT_EQ(project.GetStep(), 4);
      EXPECT_EQ(project.GetPhase(), 2);
      EXPECT_EQ(project.Data().Step(), 4);
      EXPECT_EQ(project.Data().Phase(), 2);
      EXPECT_EQ(combo->currentText(), shownText);
      EXPECT_EQ(Opened.ViewPicture(), shownPicture) << "the view does not show its step as before";
      EXPECT_EQ(Differing(ElementNodeValues(project), shownValues), 0U) << "of " << shownValues.size() << " values";
    }
  }
  EXPECT_GE(largeInAnyReading, 1) << "no requests of 16 KiB or more in the reading of any step";

  // Without the hook the change goes through, to the values of step 3 as a
  // fresh opening reads them.
  Opened.Footing.Boxes.Clear();
  Choose(3);
  QTest::qWait(100);
  EXPECT_TRUE(Opened.Footing.Boxes.Entries().empty()) << Boxes();
  ASSERT_EQ(project.GetStep(), 3);
  EXPECT_NE(combo->currentText(), shownText);
  const std::unique_ptr<TOutputProjectManager> fresh = Opened.Footing.Open(project.GetCallType(), 3);
  ASSERT_EQ(fresh->GetStep(), 3);
  EXPECT_EQ(Differing(ElementNodeValues(project), ElementNodeValues(*fresh)), 0U);
}

TEST_P(StepChangeOutOfMemory, AResultReadThatRunsOutOfMemoryIsToldAndTriedAgainByTheNextRequest) {
  ASSERT_TRUE(Opened.Open());
  QTest::qWait(200);
  TOutputProjectManager& project = *Opened.Window->Project(0);
  const int step = project.GetStep();
  const int phase = project.GetPhase();
  const results::TResultGroupSet loaded = project.Data().LoadedResultGroups();
  Opened.Footing.Boxes.Clear();
  // A quantity no view asked for yet, read with its first value buffer
  // failing, then with a request half way.
  for (const long requests : {1L, 40L}) {
    SCOPED_TRACE(requests);
    const int failures = memory_testing::Failures();
    memory_testing::ArmAfter(requests, requests == 1 ? memory_testing::kLargeRequest : 0);
    const std::vector<model::TContourType> stresses{model::ctSigmaEffective1};
    project.PrepareResultData(stresses);
    memory_testing::Disarm();
    ASSERT_EQ(memory_testing::Failures(), failures + 1);
    ASSERT_EQ(Opened.Footing.Boxes.Entries().size(), 1U) << Boxes();
    EXPECT_EQ(Opened.Footing.Boxes.Entries()[0].Text, "Not enough memory to read step " + std::to_string(step) +
                                                          " of phase " + std::to_string(phase) + " (needs about " +
                                                          std::to_string(StepMegabytes(Opened, step, phase)) + " MB)");
    EXPECT_TRUE(project.Data().LoadedResultGroups() == loaded);
    EXPECT_EQ(project.GetStep(), step);
    Opened.Footing.Boxes.Clear();
  }
  const std::unique_ptr<TOutputProjectManager> fresh = Opened.Footing.Open(project.GetCallType(), step);
  EXPECT_EQ(Differing(ElementNodeValues(project), ElementNodeValues(*fresh)), 0U);
  EXPECT_TRUE(Opened.Footing.Boxes.Entries().empty()) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Samples, StepChangeOutOfMemory,
                         ::testing::Values(TSample{files::pt2DX, "footing2d", "footing2d.v2dx"},
                                           TSample{files::pt3D, "footing3d", "footing3d.v3d"}),
                         [](const ::testing::TestParamInfo<TSample>& info) { return std::string(info.param.Folder); });

}  // namespace
}  // namespace vrk::app
