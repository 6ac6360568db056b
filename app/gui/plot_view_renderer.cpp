#include "app/gui/plot_view_renderer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

#include "plot/gui/opengl_window_output.h"
#include "plot/opengl/opengl_renderer_2d.h"

namespace vrk::app::gui {

namespace {

// Owns the renderer of one form; frees the OpenGL widget first, which
// unbinds itself from the renderer.
class TPlotRendering : public QObject {
 public:
  TPlotRendering(QObject* parent, visualization::TVisualizationBase* builder,
                 std::unique_ptr<plot::opengl::TOpenGLRenderer> renderer, plot::gui::TOpenGLWindowOutput* canvas)
      : QObject(parent), FBuilder(builder), FRenderer(std::move(renderer)), FCanvas(canvas) {
    setObjectName("PlotRendering");
  }
  ~TPlotRendering() override {
    FBuilder->SetOnDrawPanels(nullptr);
    FBuilder->SetOnDrawInteractive(nullptr);
    FBuilder->SetRenderer(nullptr);
    delete FCanvas.data();
  }

 private:
  visualization::TVisualizationBase* FBuilder;
  std::unique_ptr<plot::opengl::TOpenGLRenderer> FRenderer;
  QPointer<plot::gui::TOpenGLWindowOutput> FCanvas;
};

}  // namespace

bool PlatformDrawsOpenGLWidgets() {
  const QString platform = QGuiApplication::platformName();
  return platform != "offscreen" && platform != "minimal";
}

void AttachPlotRenderer(views::gui::TFrmVisualization& form, visualization::TVisualizationData& data,
                        plot::TColorManager& colors) {
  visualization::TVisualizationBase* builder = data.Visualization();
  std::unique_ptr<plot::opengl::TOpenGLRenderer> renderer =
      plot::opengl::CreateRendererInstance(data.GetIs3D(), &colors, &builder->VisualizationItems());
  renderer->SetPlotData(&data.PlotData());
  renderer->SetPlotWorld(&data.PlotWorld());
  builder->SetRenderer(renderer.get());

  views::TPlot& panel = form.Plot();
  form.SetRenderData(renderer.get(), &data.PlotData(), &data.PlotWorld());
  // Every drawing of the plot may bring a new legend range or title.
  builder->SetOnDrawPanels([&form] { form.RefreshPanels(); });
  // The active mouse mode draws its rubber lines, rectangles and ruler
  // over the plot.
  builder->SetOnDrawInteractive([&form] { form.PaintInteraction(); });
  form.OnInvalidate = [&data, builder](bool everything) {
    if (everything)
      data.ReInitialize();
    else
      builder->Invalidate(plot::VisChange(plot::vcmInteractionChanged));
  };
  if (!PlatformDrawsOpenGLWidgets()) {
    new TPlotRendering(&form, builder, std::move(renderer), nullptr);
    data.Initialize();
    return;
  }
  auto* canvas = new plot::gui::TOpenGLWindowOutput(&panel);
  canvas->setObjectName("PlotCanvas");
  // Never empty: the window system drops the picture of an OpenGL widget of
  // no size, and the widget stays black once it is large again (a view
  // that gives way to another maximized view shrinks to its normal size).
  canvas->setMinimumSize(16, 16);
  canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(&panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(canvas);
  canvas->SetRenderer(renderer.get());
  canvas->OnRender = [builder] { builder->DrawPlot(); };

  panel.OnPaint = [canvas](views::TPlot&) { canvas->update(); };
  panel.IsInvalidated = [builder] { return builder->Invalidated(); };
  new TPlotRendering(&form, builder, std::move(renderer), canvas);
  data.Initialize();
}

void DetachPlotRenderer(views::gui::TFrmVisualization& form) {
  auto* rendering = form.findChild<TPlotRendering*>("PlotRendering", Qt::FindDirectChildrenOnly);
  if (rendering == nullptr) return;
  form.Plot().OnPaint = nullptr;
  form.Plot().IsInvalidated = nullptr;
  form.OnInvalidate = nullptr;
  form.SetRenderData(nullptr, nullptr, nullptr);
  delete rendering;
}

}  // namespace vrk::app::gui
