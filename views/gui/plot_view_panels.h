#pragma once
// The legend and title panels of a plot view on screen, placed as the
// view's pictures place them: the legend band to the right of the plot
// panel, the title block below it. Each panel paints with the view data's
// own drawer, so the window shows the colours, values and title lines that
// a copied or exported picture shows. Whether a panel is shown follows the
// view's "legend" and "title" view flags (and, for the legend, whether the
// displayed report has one).
//
// The view data and the plot panel must outlive the panels.

#include <QWidget>

#include "plot/title_drawer.h"
#include "visualization/visualization_data.h"

namespace vrk::views::gui {

// Width of the legend band on screen (the picture's band at scale 1).
inline constexpr int kScreenLegendWidth = 112;
// Point size of the panels' text, that of the pictures.
inline constexpr int kPanelFontSize = 8;

// Whether the view shows its legend panel now: the legend view flag is
// set (views without flags always have it) and the displayed report has a
// legend.
bool ViewShowsLegendPanel(const visualization::TVisualizationData& view);
// Whether the view shows its title panel now: the title view flag is set
// (views without flags always have it).
bool ViewShowsTitlePanel(const visualization::TVisualizationData& view);
// The height of the title block on screen: what the title drawer needs in
// the panels' font at the screen's pixels per inch.
int ScreenTitleHeight(const plot::TTitleDrawer& title);
// The same at a given resolution. The drawer's height follows the panels'
// font and the resolution, not the title's lines: it is measured once per
// resolution and kept while the resolution stays.
int TitleHeightAt(const plot::TTitleDrawer& title, double pixelsPerInch);
// Measured afresh, nothing kept.
int MeasureTitleHeight(const plot::TTitleDrawer& title, double pixelsPerInch);

class TLegendPanel : public QWidget {
  Q_OBJECT

 public:
  // "plot" is the plot panel beside it: its height sets the length scale
  // of distance legends.
  TLegendPanel(QWidget* parent, visualization::TVisualizationData& view, const QWidget& plot);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  visualization::TVisualizationData& FView;
  const QWidget& FPlot;
};

class TTitlePanel : public QWidget {
  Q_OBJECT

 public:
  TTitlePanel(QWidget* parent, visualization::TVisualizationData& view);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  visualization::TVisualizationData& FView;
};

}  // namespace vrk::views::gui
