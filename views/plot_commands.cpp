#include "views/plot_commands.h"

#include "commands/commands_errors.h"
#include "commands/object_accessors.h"
#include "runtime/format.h"
#include "runtime/translation.h"
#include "views/observable_plot.h"

namespace vrk::views {

namespace {

using commands::TCommandContext;
using commands::TParamType;

const char* const kPlotCommandNames[] = {"zoom", "zoomtopixels", "resetzoom",  "pan",
                                         "view", "resetview",    "exportimage"};

TObservablePlot& PlotOf(const TCommandContext& context) { return static_cast<TObservablePlot&>(*context.Target()); }

// A point given as a list of two or three numbers.
geometry::TVrkPointRec PointArgument(const TCommandContext& context, std::size_t index) {
  const std::vector<commands::TCommandValue>& items = context.Argument(index).AsList();
  if (items.size() < 2 || items.size() > 3)
    throw commands::ECommandsError(
        runtime::FormatDot(runtime::TranslateUiText("A point is a list of two or three numbers, not %d"),
                           {static_cast<int>(items.size())}));
  geometry::TVrkPointRec point;
  point.X = items[0].AsNumber();
  point.Y = items[1].AsNumber();
  point.Z = items.size() == 3 ? items[2].AsNumber() : 0.0;
  return point;
}

void ExportImage(TCommandContext& context) {
  const std::string& path = context.Argument(0).AsText();
  const int width = context.Argument(1).AsInteger();
  const int height = context.Argument(2).AsInteger();
  if (!PlotOf(context).ExportImage(path, width, height))
    throw commands::ECommandsError(
        runtime::FormatDot(runtime::TranslateUiText("The picture of %s could not be written to %s (%d x %d pixels)"),
                           {PlotOf(context).Name(), path, width, height}));
}

}  // namespace

void RegisterPlotCommands() {
  using commands::TObjectAccessors;
  const objectmodel::TClassDescriptor& plot = TObservablePlot::StaticClass();
  const TParamType point = TParamType::List(TParamType::Number());
  TObjectAccessors::Register(plot, "zoom", {point, point},
                             [](TCommandContext& c) { PlotOf(c).Zoom(PointArgument(c, 0), PointArgument(c, 1)); });
  TObjectAccessors::Register(plot, "zoomtopixels", {point, point}, [](TCommandContext& c) {
    PlotOf(c).ZoomToPixels(PointArgument(c, 0), PointArgument(c, 1));
  });
  TObjectAccessors::Register(plot, "resetzoom", {}, [](TCommandContext& c) { PlotOf(c).ResetZoom(); });
  TObjectAccessors::Register(plot, "pan", {point}, [](TCommandContext& c) { PlotOf(c).Pan(PointArgument(c, 0)); });
  TObjectAccessors::Register(plot, "view", {point}, [](TCommandContext& c) { PlotOf(c).View(PointArgument(c, 0)); });
  TObjectAccessors::Register(plot, "resetview", {}, [](TCommandContext& c) { PlotOf(c).ResetView(); });
  TObjectAccessors::Register(plot, "exportimage", {TParamType::Text(), TParamType::Integer(), TParamType::Integer()},
                             ExportImage);
}

void UnregisterPlotCommands() {
  for (const char* name : kPlotCommandNames)
    commands::TObjectAccessors::Unregister(&TObservablePlot::StaticClass(), name);
}

}  // namespace vrk::views
