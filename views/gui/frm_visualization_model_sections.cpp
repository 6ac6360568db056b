// The model view's road to new cross sections: Tools > "Cross section"
// (and the pop-up's "Cross section") open the editable definition form of
// a kind with a section through the middle of the model, whose OK makes
// the section; the mouse mode "Draw cross section" draws its line in the
// view. Either way the program makes the section (OnMakeCrossSection).
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

#include "results/datamodel/data_model.h"
#include "runtime/translation.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/output_image_resources.h"
#include "views/mousemodes/cross_section_mode.h"
#include "views/output_view_list.h"
#include "visualization/visualization_sources.h"

namespace vrk::views::gui {

namespace {

// The pictures of the sections' kinds in the view menus' images.
constexpr int kHorizontalSectionImage = 17;
constexpr int kVerticalSectionImage = 12;
constexpr int kFreeSectionImage = 18;
constexpr int kLine2DSectionImage = 29;
constexpr int kLine3DSectionImage = 30;

// The entries that AdjustCrossSectionMenus shows or hides as one group; in 2D just the line entry,
// the separator and the drawing entry of them remain.
const char* const kSectionEntries[] = {"mnuLineCrossSection",     "mnuHorizontalCrossSection", "mnuCrossSection",
                                       "mnuDiagonalCrossSection", "sepDrawCrossSection",       "mnuDrawCrossSection"};

}  // namespace

// Builds the section entries once as actions of the Tools submenu and puts the same actions into
// the pop-up's submenu, then connects the drawing mode to MakeCrossSectionFromLine. Without the
// group entry there is nothing to hang them on, and the drawing mode is not connected either.
void TFrmVisualizationModel::CreateCrossSectionMenus() {
  QAction* group = MenuItem("mnuCrossSectionGroup");
  if (group == nullptr) return;
  auto* sections = new QMenu(group->text(), this);
  sections->setObjectName("mnuCrossSectionGroupMenu");
  group->setMenu(sections);
  const std::vector<QPixmap>& pictures = TOutputImageResources::Instance().VisualizationMenuImages();
  struct TEntry {
    const char* Name;
    const char* Caption;
    int Picture;
    void (TFrmVisualizationModel::*Click)();
  };
  // Each row pairs an entry with the method that opens its form. The line entry is the one whose
  // picture depends on the dimension, since it is also the one of the four that a 2D model offers.
  const TEntry entries[] = {
      {"mnuLineCrossSection", "Line cross section...", FIs3D ? kLine3DSectionImage : kLine2DSectionImage,
       &TFrmVisualizationModel::mnuLineCrossSectionClick},
      {"mnuHorizontalCrossSection", "Horizontal cross section...", kHorizontalSectionImage,
       &TFrmVisualizationModel::mnuHorizontalCrossSectionClick},
      {"mnuCrossSection", "Vertical cross section...", kVerticalSectionImage,
       &TFrmVisualizationModel::OnCrossSectionClick},
      {"mnuDiagonalCrossSection", "Free cross section...", kFreeSectionImage,
       &TFrmVisualizationModel::mnuDiagonalCrossSectionClick},
  };
  for (const TEntry& entry : entries) {
    QAction* action = AddFormSubItem(*sections, entry.Name, entry.Caption);
    action->setIcon(TOutputImageResources::Icon(pictures, entry.Picture));
    connect(action, &QAction::triggered, this, entry.Click);
  }
  AddFormSubItem(*sections, "sepDrawCrossSection", nullptr);
  QAction* draw =
      AddFormSubItem(*sections, "mnuDrawCrossSection", FIs3D ? "Draw vertical cross section" : "Draw cross section");
  draw->setIcon(TOutputImageResources::Icon(TOutputImageResources::Instance().ManipulationImages(),
                                            TManipulatorCrossSectionLine::kImageIndex));
  connect(draw, &QAction::triggered, this,
          [this] { FManipulatorList.ActivateManipulatorType<TManipulatorCrossSectionLine>(); });
  // The pop-up offers the same entries.
  FPopupCrossSections = new QMenu(group->text(), this);
  FPopupCrossSections->setObjectName("mnuPopupCrossSectionMenu");
  // The actions are shared and not copied: hiding, disabling or triggering one acts in both menus
  // alike.
  for (QAction* action : sections->actions()) FPopupCrossSections->addAction(action);
  if (QAction* popup = MenuItem("mnuPopupCrossSection")) popup->setMenu(FPopupCrossSections);
  // The drawn line makes its section.
  for (int i = 0; i < FManipulatorList.Count(); ++i)
    if (auto* mode = dynamic_cast<TManipulatorCrossSectionLine*>(&FManipulatorList.GetManipulator(i)))
      mode->OnLine = [this](const geometry::TVrkPointRec& first, const geometry::TVrkPointRec& second) {
        MakeCrossSectionFromLine(first, second);
      };
}

// Points into the result model and is not owned by the caller. Null stands for no project, no
// result model or an empty box, and the click methods take it as the sign to do nothing.
const geometry::TBox* TFrmVisualizationModel::SectionBounds() const {
  visualization::IVisualizationProject* project = ProjectManager();
  results::TDataModel* model = project != nullptr ? project->ResultDataModel() : nullptr;
  if (model == nullptr || model->GeometryBounds().IsEmpty()) return nullptr;
  return &model->GeometryBounds();
}

// Counts from A: number 0 gives "A" and number 3 gives "D". Without a view list, or with a
// negative number, the label is "A".
std::string TFrmVisualizationModel::NextSectionLetter() const {
  const TOutputViewList* list = ViewList();
  const int number = list != nullptr ? list->PeekCrossSectionNumber() : 0;
  return std::string(1, static_cast<char>('A' + (number >= 0 ? number : 0)));
}

void TFrmVisualizationModel::AdjustCrossSectionMenus(TMenuState& state) {
  // Sections need both a program that makes them and a model with an extent to place them in; if
  // either is lacking, the whole group and the drawing mode are switched off together.
  const bool offered = static_cast<bool>(OnMakeCrossSection) && SectionBounds() != nullptr;
  if (!offered) {
    state.Hide("sepCrossSections");
    state.Hide("mnuCrossSectionGroup");
    for (const char* name : kSectionEntries) state.Hide(name);
  } else {
    state.Show("sepCrossSections");
    state.Show("mnuCrossSectionGroup");
    for (const char* name : kSectionEntries) state.Show(name);
    // A 2D model is cut by lines only.
    if (!FIs3D)
      for (const char* name : {"mnuHorizontalCrossSection", "mnuCrossSection", "mnuDiagonalCrossSection"})
        state.Hide(name);
  }
  // The mode button follows the same condition as the menu, so the line cannot be drawn when
  // nobody would make a section of it. It holds for 2D and 3D alike.
  FManipulatorList.EnableManipulatorbyType<TManipulatorCrossSectionLine>(offered);
}

// The common last step of the click methods. "points" turns the form's fields into a section and
// is called at OK, not here, so it reads what the user has typed by then.
void TFrmVisualizationModel::ShowNewSectionForm(
    TFrmCrossSectionDefinition* form,
    std::function<results::TCrossSectionPoints(TFrmCrossSectionDefinition& form)> points) {
  // A view has one form for a new section at a time: opening another kind closes the one before
  // it.
  if (FNewSectionForm) FNewSectionForm->close();
  // The suffix gives the form an object name of its own, apart from the same form class shown for
  // an existing section.
  form->setObjectName(form->objectName() + "New");
  form->SetEditable(true);
  form->SetUnit(SectionLengthUnit);
  QPointer<TFrmVisualizationModel> guarded(this);
  form->OnMakeCrossSection = [guarded, points](TFrmCrossSectionDefinition& shown) {
    // Checked again at OK, as the form stays open for as long as the user likes and the view or
    // its handler may be gone by then.
    if (!guarded || !guarded->OnMakeCrossSection) return;
    // A section that cuts nothing leaves the form open to be corrected.
    if (guarded->OnMakeCrossSection(points(shown)) >= 0) shown.close();
  };
  FNewSectionForm = form;
  form->show();
  form->raise();
}

void TFrmVisualizationModel::mnuLineCrossSectionClick() {
  const geometry::TBox* box = SectionBounds();
  if (box == nullptr) return;
  const geometry::TVrkPointRec low = box->Min().AsRec(), high = box->Max().AsRec();
  // For a 2D model from (0, 0) to (10, 20) the middle is (5, 10), and the form starts with the
  // line from (5, 20) to (5, 0).
  const geometry::TVrkPointRec middle = 0.5 * (low + high);
  if (!FIs3D) {
    // From the top of the model straight down through its middle.
    auto* form = new TFrmCrossSectionPoints(this);
    form->SetIs3D(false);
    form->SetPoint1(middle.X, high.Y);
    form->SetPoint2(middle.X, low.Y);
    form->SetCrossSectionLabelID(NextSectionLetter());
    ShowNewSectionForm(form, [](TFrmCrossSectionDefinition& shown) {
      // The function is handed over together with the form made just above, which is what makes
      // the static_cast to that form's class valid; the same holds for the other click methods.
      auto& points = static_cast<TFrmCrossSectionPoints&>(shown);
      return results::TCrossSectionPoints::Create2DCSPoints({points.Point1X(), points.Point1Y(), 0},
                                                            {points.Point2X(), points.Point2Y(), 0}, false);
    });
    return;
  }
  // In 3D the line is a vertical one, like a borehole: both points share the middle X and Y and
  // differ in Z, from the top of the box to its bottom.
  auto* form = new TFrmCrossSectionTwoPoints(this);
  form->SetPoint(0, {middle.X, middle.Y, high.Z});
  form->SetPoint(1, {middle.X, middle.Y, low.Z});
  form->SetCrossSectionLabelID(NextSectionLetter());
  ShowNewSectionForm(form, [](TFrmCrossSectionDefinition& shown) {
    auto& points = static_cast<TFrmCrossSectionTwoPoints&>(shown);
    return results::TCrossSectionPoints::Create3DLineCSPoints(points.Point(0), points.Point(1), false);
  });
}

void TFrmVisualizationModel::mnuHorizontalCrossSectionClick() {
  const geometry::TBox* box = SectionBounds();
  if (box == nullptr || !FIs3D) return;
  auto* form = new TFrmCrossSectionHeight(this);
  // Half way up the box: a model from Z = -10 to Z = 2 starts with a height of -4. A height is all
  // that this kind needs, so no points or label are set.
  form->SetHeight((box->Min().AsRec().Z + box->Max().AsRec().Z) / 2);
  ShowNewSectionForm(form, [](TFrmCrossSectionDefinition& shown) {
    return results::TCrossSectionPoints::CreateHorizontalCSPoints(static_cast<TFrmCrossSectionHeight&>(shown).Height());
  });
}

void TFrmVisualizationModel::OnCrossSectionClick() {
  const geometry::TBox* box = SectionBounds();
  if (box == nullptr || !FIs3D) return;
  // In plan, across the whole model through its middle.
  const geometry::TVrkPointRec low = box->Min().AsRec(), high = box->Max().AsRec();
  // The section runs parallel to the X axis at the middle Y. For a plan from (0, 0) to (40, 20)
  // the form starts with (0, 10) and (40, 10).
  const double y = (low.Y + high.Y) / 2;
  auto* form = new TFrmCrossSectionPoints(this);
  form->SetIs3D(true);
  form->SetPoint1(low.X, y);
  form->SetPoint2(high.X, y);
  form->SetCrossSectionLabelID(NextSectionLetter());
  ShowNewSectionForm(form, [](TFrmCrossSectionDefinition& shown) {
    auto& points = static_cast<TFrmCrossSectionPoints&>(shown);
    // A vertical plane is fixed by its trace in plan, so Z is passed as 0 for both points.
    return results::TCrossSectionPoints::CreateVerticalCSPoints({points.Point1X(), points.Point1Y(), 0},
                                                                {points.Point2X(), points.Point2Y(), 0}, false);
  });
}

void TFrmVisualizationModel::mnuDiagonalCrossSectionClick() {
  const geometry::TBox* box = SectionBounds();
  if (box == nullptr || !FIs3D) return;
  // A plane through the middle of the model that falls from its top at the
  // front to its bottom at the back.
  const geometry::TVrkPointRec low = box->Min().AsRec(), high = box->Max().AsRec();
  // In a box from (0, 0, 0) to (10, 10, 10) the three points are (0, 0, 10), (10, 0, 10) and (0,
  // 10, 0). They span the plane Y + Z = 10, which holds the middle (5, 5, 5).
  auto* form = new TFrmCrossSectionThreePoints(this);
  form->SetPoint(0, {low.X, low.Y, high.Z});
  form->SetPoint(1, {high.X, low.Y, high.Z});
  form->SetPoint(2, {low.X, high.Y, low.Z});
  form->SetCrossSectionLabelID(NextSectionLetter());
  ShowNewSectionForm(form, [](TFrmCrossSectionDefinition& shown) {
    auto& points = static_cast<TFrmCrossSectionThreePoints&>(shown);
    return results::TCrossSectionPoints::CreateFreeCSPoints(points.Point(0), points.Point(1), points.Point(2));
  });
}

// Takes the two ends of the drawn line. In 3D they are read as a trace in plan and give a vertical
// section, in 2D as the section line itself; their Z is dropped in both cases.
void TFrmVisualizationModel::MakeCrossSectionFromLine(const geometry::TVrkPointRec& first,
                                                      const geometry::TVrkPointRec& second) {
  const results::TCrossSectionPoints points =
      FIs3D
          ? results::TCrossSectionPoints::CreateVerticalCSPoints({first.X, first.Y, 0}, {second.X, second.Y, 0}, false)
          : results::TCrossSectionPoints::Create2DCSPoints({first.X, first.Y, 0}, {second.X, second.Y, 0}, false);
  // Not inside the mouse event that finished the line: the new view takes
  // the focus and the mouse.
  QPointer<TFrmVisualizationModel> guarded(this);
  // The section is copied into the call, because the event loop runs it after this method has
  // returned. The view and its handler are looked at then, not now, so a view closed in between
  // makes no section.
  QMetaObject::invokeMethod(
      this,
      [guarded, points] {
        if (guarded && guarded->OnMakeCrossSection) guarded->OnMakeCrossSection(points);
      },
      Qt::QueuedConnection);
}

}  // namespace vrk::views::gui
