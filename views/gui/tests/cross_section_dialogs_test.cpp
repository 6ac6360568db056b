// The cross-section definition forms and the manipulation form: read-only
// as the views open them, OK pressed by Enter while editable, a height of
// 3e-11 shown as 0, the letter of the section in the group captions, the
// "Y" labels of a section in plan; the
// track bar moves a vertical section of footing3d to the offset at its
// place between the model's extremes, a section outside puts it at an end,
// and "Infinte" switches the section; both tell their owner.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "reports/report_registration.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/gui/value_edit.h"
#include "views/gui/cross_section_dialogs.h"
#include "visualization/tests/cross_section_project.h"

namespace vrk::views::gui {
namespace {

using results::TCrossSectionPoints;

QStringList GroupTitles(const QWidget& form) {
  QStringList titles;
  for (const QGroupBox* group : form.findChildren<QGroupBox*>()) titles << group->title();
  return titles;
}

TEST(CrossSectionDefinitionForms, ReadOnlyHeightAndLettersOfThePoints) {
  TFrmCrossSectionHeight height(nullptr);
  height.SetHeight(3e-11);
  EXPECT_EQ(height.Height(), 0);
  height.SetHeight(-1.3);
  EXPECT_DOUBLE_EQ(height.Height(), -1.3);
  height.SetUnit("m");
  EXPECT_EQ(height.findChildren<QLabel*>().last()->text(), "m");
  height.SetEditable(false);
  height.show();
  EXPECT_FALSE(height.OkButton()->isVisible());
  for (runtime::gui::TVrkValueEdit* edit : height.Edits()) EXPECT_TRUE(edit->isReadOnly() && !edit->isEnabled());
  height.SetEditable(true);
  EXPECT_TRUE(height.OkButton()->isVisible());
  int made = 0;
  height.OnMakeCrossSection = [&made](TFrmCrossSectionDefinition&) { ++made; };
  QTest::mouseClick(height.OkButton(), Qt::LeftButton);
  EXPECT_EQ(made, 1);
  // Enter in the field commits what was typed and presses OK, the
  // default button; with OK hidden it makes nothing.
  EXPECT_TRUE(height.OkButton()->isDefault());
  double typed = 0;
  height.OnMakeCrossSection = [&](TFrmCrossSectionDefinition& form) {
    ++made;
    typed = static_cast<TFrmCrossSectionHeight&>(form).Height();
  };
  runtime::gui::TVrkValueEdit* field = height.Edits()[0];
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, "25");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(typed, 25);
  QTest::keyClick(field, Qt::Key_Enter);
  EXPECT_EQ(made, 3);
  height.SetEditable(false);
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(&height, Qt::Key_Return);
  EXPECT_EQ(made, 3);
  height.close();

  TFrmCrossSectionPoints points(nullptr);
  points.SetPoint1(5, 0);
  points.SetPoint2(5, 10);
  EXPECT_EQ(points.Point2Y(), 10);
  EXPECT_EQ(points.Point1Z(), 0);
  points.SetCrossSectionLabelID("B");
  EXPECT_EQ(GroupTitles(points), (QStringList{"First point (B)", "Second point (B*)"}));
  const auto labelTexts = [&points] {
    QStringList texts;
    for (const QLabel* label : points.findChildren<QLabel*>()) texts << label->text();
    return texts;
  };
  EXPECT_TRUE(labelTexts().contains("Z"));
  points.SetIs3D(true);
  EXPECT_FALSE(labelTexts().contains("Z"));
  EXPECT_EQ(labelTexts().count("Y"), 2);

  TFrmCrossSectionThreePoints three(nullptr);
  EXPECT_EQ(three.PointCount(), 3);
  three.SetPoint(2, {0, 10, -1.5});
  EXPECT_EQ(three.Point(2).Z, -1.5);
  three.SetCrossSectionLabelID("B");
  EXPECT_EQ(GroupTitles(three), (QStringList{"First point (B)", "Second point (B*)", "Third point (B**)"}));
  TFrmCrossSectionTwoPoints two(nullptr);
  EXPECT_EQ(two.PointCount(), 2);
}

class CrossSectionManipulation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
};

TEST_F(CrossSectionManipulation, TrackBarAndInfiniteMoveAndSwitchTheSection) {
  visualization::cross_section_testing::TSectionProject project(visualization::cross_section_testing::kFooting3D);
  std::unique_ptr<results::TBaseCrossSection> section = results::TBaseCrossSection::CreateFromCSPoints(
      *project.Copy.Model, 0, TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, false),
      results::csdmSoil, nullptr);
  TCrossectionManipulationForm form(nullptr);
  int changes = 0;
  form.OnChange = [&changes](TCrossectionManipulationForm&) { ++changes; };
  form.SetData(section.get());
  EXPECT_EQ(form.Location()->minimum(), 0);
  EXPECT_EQ(form.Location()->maximum(), 100);
  EXPECT_EQ(form.Location()->tickInterval(), 2);
  // x = 5 in a box from 0 to 10: the middle.
  EXPECT_EQ(form.Location()->value(), 50);
  EXPECT_EQ(changes, 0);
  form.Location()->setValue(20);
  EXPECT_EQ(changes, 1);
  EXPECT_NEAR(section->Gamma(), form.Min() + 0.2 * (form.Max() - form.Min()), 1e-9);
  form.Location()->setValue(50);
  EXPECT_NEAR(section->Gamma(), (form.Min() + form.Max()) / 2, 1e-9);
  EXPECT_NEAR(std::fabs(section->P1().X), 5, 1e-9);
  EXPECT_FALSE(form.Infinite()->isChecked());
  form.Infinite()->click();
  EXPECT_TRUE(section->IsInfinite());
  EXPECT_EQ(changes, 3);
  // Turned over without a click (by code, or by an accessibility tool):
  // the section follows; showing a section's state changes nothing.
  form.Infinite()->toggle();
  EXPECT_FALSE(section->IsInfinite());
  EXPECT_EQ(changes, 4);
  section->SetIsInfinite(true);
  form.SetData(section.get());
  EXPECT_TRUE(form.Infinite()->isChecked());
  EXPECT_EQ(changes, 4);

  // A plane beyond the model: the bar at its end.
  section->Move(40);
  form.SetData(section.get());
  EXPECT_TRUE(form.Location()->value() == 0 || form.Location()->value() == 100) << form.Location()->value();
}

}  // namespace
}  // namespace vrk::views::gui
