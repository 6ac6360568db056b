// The bases of the views of curves along a section: the pictures of the
// chart (SVG read back by Python's XML parser, the legend only on request,
// the chart on screen left as it was), the layout size per font scaling,
// the order in which the view data make their parts, and the table data
// filed by distance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLegend>
#include <QMimeData>
#include <filesystem>

#include "cmake/test_support/numpy_check.h"
#include "curves/gui/visualization_curves_base.h"
#include "runtime/errors.h"

namespace vrk::curves::gui {
namespace {

class TSectionCurves : public TVisualizationCurvesBase {
 public:
  TSectionCurves() : TVisualizationCurvesBase(nullptr) {
    TVisualizationCurveChart& chart = *Chart();
    for (const char* title : {"Step 1", "Step 2"}) {
      auto series = std::make_unique<TChartSeries>(TSeriesKind::skLine);
      series->Title = title;
      for (int i = 0; i <= 4; ++i) series->AddXY(i, title[5] == '1' ? i : 4 - i);
      chart.AddSeries(std::move(series));
    }
    chart.resize(900, 600);
    chart.Refresh();
  }
};

// The texts of an SVG file as Python reads them: the width and height of
// its view box, then per wanted text how often it occurs.
std::optional<std::vector<double>> SvgTexts(const std::string& file, const std::vector<std::string>& wanted) {
  std::string list;
  for (const std::string& text : wanted) list += "'" + text + "', ";
  return test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "root = ET.parse('" +
      file +
      "').getroot()\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "print(' '.join(root.get('viewBox').split()[2:]))\n"
      "texts = [''.join(t.itertext()).strip() for t in root.iter(ns + 'text')]\n"
      "for wanted in [" +
      list +
      "]:\n"
      "    print(sum(1 for t in texts if t == wanted))\n");
}

TEST(VisualizationCurvesBase, ExportDrawsTheLegendOnlyWhenAskedAndLeavesTheChart) {
  TSectionCurves curves;
  TVisualizationCurveChart& chart = *curves.Chart();
  EXPECT_EQ(chart.TitleText(), "Cross section");
  EXPECT_TRUE(chart.chart()->titleFont().bold());
  EXPECT_FALSE(curves.ExportPlot("", {})) << "no file name, no file";
  for (const bool legend : {false, true}) {
    const std::string file = ::testing::TempDir() + (legend ? "section_legend.svg" : "section.svg");
    visualization::TPrintRecord record;
    record.PrintLegend = legend;
    ASSERT_TRUE(curves.ExportPlot(file, record));
    EXPECT_TRUE(chart.chart()->legend()->isVisible()) << "the chart on screen shows its legend again";
    EXPECT_EQ(chart.size(), QSize(900, 600)) << "and keeps its size";
    const std::optional<std::vector<double>> values = SvgTexts(file, {"Cross section", "Step 1", "Step 2"});
    if (!values) GTEST_SKIP() << "no python3";
    ASSERT_EQ(values->size(), 5u);
    EXPECT_EQ((*values)[0], 1800);
    EXPECT_EQ((*values)[1], 1250);
    EXPECT_EQ((*values)[2], 1) << "the title";
    EXPECT_EQ((*values)[3], legend ? 1 : 0) << "legend " << legend;
    EXPECT_EQ((*values)[4], legend ? 1 : 0) << "legend " << legend;
  }
  curves.PlotToClipboardWMF({});
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"));
  curves.PlotToClipboardBM({});
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1800, 1250));
  EXPECT_TRUE(curves.PlotToGraphic({}).startsWith("<?xml"));
  EXPECT_EQ(curves.GetCurveTableData(), nullptr) << "no table data by default";
}

TEST(VisualizationCurvesBase, FontScalingSizesTheLayout) {
  // At 96 pixels per inch the chart is laid out at the frame's size, at 192
  // at half of it.
  const struct {
    int Scaling;
    QSize Expected;
  } cases[] = {{96, {1000, 800}}, {192, {500, 400}}, {0, {1000, 800}}};
  for (const auto& entry : cases) {
    int scaling = entry.Scaling;
    EXPECT_EQ(TVisualizationCurveChart::PrintSize({1000, 800}, scaling), entry.Expected) << entry.Scaling;
  }
}

TEST(VisualizationCurvesBase, ViewDataMakeTheDisplayManagerFirst) {
  class TData : public TVisualizationDataCurvesBase {
   public:
    using TVisualizationDataCurvesBase::TVisualizationDataCurvesBase;
    TVisualizationCurvesBase* GetVisualizationCurvesBase() const override { return nullptr; }
    bool GetIs3D() const override { return false; }
    void SaveToXML(pugi::xml_node) const override {}
    void LoadFromXML(const pugi::xml_node&) override {}
    std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override { return nullptr; }
    std::vector<std::string> Calls;

   protected:
    void CreateVisualization() override { Calls.push_back(FDisplayManager == nullptr ? "view" : "view after display"); }
    void CreateDisplayManager(visualization::TDisplayManager* given) override {
      Calls.push_back("display");
      TVisualizationDataCurvesBase::CreateDisplayManager(given);
    }
  };
  TData data(nullptr, nullptr);
  EXPECT_TRUE(data.Calls.empty()) << "nothing is made by the constructor";
  data.Initialize();
  EXPECT_EQ(data.Calls, (std::vector<std::string>{"display", "view"}));
}

TEST(BaseCurveTableDataList, FiledByDistanceEqualOnesInArrivalOrder) {
  TBaseCurveTableDataList list;
  const double distances[] = {2.5, 0, 2.5, 1, 10};
  for (int i = 0; i < 5; ++i) {
    auto data = std::make_unique<TBaseCurveTableData>();
    data->Distance = distances[i];
    data->Data = {static_cast<double>(i)};
    list.Add(std::move(data));
  }
  std::vector<double> order;
  for (int i = 0; i < list.Count(); ++i) order.push_back(list.GetCSCurveTableData(i).Data[0]);
  EXPECT_EQ(order, (std::vector<double>{1, 3, 0, 2, 4}));
  EXPECT_THROW(list.GetCSCurveTableData(5), runtime::EIndexOutOfBounds);
  EXPECT_THROW(list.GetCSCurveTableData(-1), runtime::EIndexOutOfBounds);
}

}  // namespace
}  // namespace vrk::curves::gui
