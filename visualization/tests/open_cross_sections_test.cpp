// The cut lines of cross sections open in other views, drawn into the 2D
// and 3D model views through the project's view list.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plot/plot_rec_symbols.h"
#include "visualization/open_cross_sections.h"
#include "visualization/tests/model_2d_fixture.h"
#include "visualization/tests/model_3d_fixture.h"
#include "visualization/visualization_data_base.h"

namespace vrk::visualization {
namespace {

using geometry::TVrkPointRec;

class TPlainViewData : public TVisualizationDataBase {
 public:
  TPlainViewData() : TVisualizationDataBase(nullptr) {}
  bool GetIs3D() const override { return false; }
  void SaveToXML(pugi::xml_node) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return std::make_unique<TPlainViewData>(); }
};

// A cross-section view's data: its cut is the line from (Number, 0, 0) to
// (Number, 1, 0).
class TCrossSectionViewData : public TPlainViewData, public ICrossSectionLines {
 public:
  explicit TCrossSectionViewData(int number) : Number(number) {}
  void CrossSectionToPlotData(plot::TPlotData& plotData) const override {
    plotData.AddCrossSectionLine({double(Number), 0, 0}, {double(Number), 1, 0}, Number, 0, plot::TPenStyle::psSolid,
                                 plot::layerCrossSection);
  }
  int Number;
};

class TFakeViewList : public IOpenViewList {
 public:
  int Count() const override { return static_cast<int>(Views.size()); }
  TVisualizationDataBase* VisualisationData(int index) const override {
    return index >= 0 && index < Count() ? Views[static_cast<std::size_t>(index)].get() : nullptr;
  }
  std::vector<std::unique_ptr<TVisualizationDataBase>> Views;
};

// The cross-section numbers of the cut lines in the plot, in order.
std::vector<int> CutLines(const plot::TPlotData& data) {
  std::vector<int> numbers;
  for (const auto& rec : data.GetPlotElementList(plot::layerCrossSection))
    if (const auto* line = dynamic_cast<const plot::TPlotRecCrossSec*>(rec.get()))
      numbers.push_back(line->CrossSecIndex());
  return numbers;
}

// Views in list order: a plain view, cross section 3, a view without data,
// cross section 0.
void FillViews(TFakeViewList& views) {
  views.Views.push_back(std::make_unique<TPlainViewData>());
  views.Views.push_back(std::make_unique<TCrossSectionViewData>(3));
  views.Views.push_back(nullptr);
  views.Views.push_back(std::make_unique<TCrossSectionViewData>(0));
}

TEST(OpenCrossSections, ModelViewsDrawTheCutsOfOpenCrossSectionViewsInListOrder) {
  model2d_test::TModel2DScene scene2D(6, 2, 1, 1, 1, model2d_test::TDiagonal::Rising, model::ctUtot);
  model3d_test::TModel3DScene scene3D(1, 1, model::ctUtot);
  struct TCase {
    const char* Name;
    base_test::TFakeProject& Project;
    std::function<void()> Build;
    std::function<plot::TPlotData&()> Data;
    TVisualizationBase& Builder;
  };
  TCase cases[] = {
      {"2D", scene2D.Project, [&] { scene2D.Build(plot::ptShadings); },
       [&]() -> plot::TPlotData& { return *scene2D.Data; }, *scene2D.Builder},
      {"3D", scene3D.Project, [&] { scene3D.Build(plot::ptShadings); },
       [&]() -> plot::TPlotData& { return *scene3D.Data; }, *scene3D.Builder},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // No view list: nothing, and no failure.
    c.Build();
    c.Builder.DrawCrossSections();
    EXPECT_TRUE(CutLines(c.Data()).empty());

    TFakeViewList views;
    c.Project.Views = &views;
    c.Builder.DrawCrossSections();
    EXPECT_TRUE(CutLines(c.Data()).empty());

    FillViews(views);
    c.Build();
    c.Builder.DrawCrossSections();
    EXPECT_EQ(CutLines(c.Data()), (std::vector<int>{3, 0}));

    // The cross-section views closed: the next build shows no cut.
    views.Views.erase(views.Views.begin() + 1);
    views.Views.pop_back();
    c.Build();
    c.Builder.DrawCrossSections();
    EXPECT_TRUE(CutLines(c.Data()).empty());
    c.Project.Views = nullptr;
  }
}

}  // namespace
}  // namespace vrk::visualization
