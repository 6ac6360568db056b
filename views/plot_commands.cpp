/*
 * Binds the command names of plots and of the plot factory to small handlers that unpack the
 * arguments and call the object. The target comes from the context, points go through
 * PointArgument, and a failed export or section ends as ECommandsError with a text for the user.
 * Registration declares the parameter types on which the handlers rely: their casts to plot and
 * factory are not checked again.
 */
#include "views/plot_commands.h"

#include "commands/commands_errors.h"
#include "commands/object_accessors.h"
#include "runtime/format.h"
#include "runtime/translation.h"
#include "views/observable_plot.h"
#include "views/plot_factory.h"

namespace vrk::views {

namespace {

using commands::TCommandContext;
using commands::TParamType;

// Read by UnregisterPlotCommands only, so a command registered below needs its name here as well.
// "exportimage" stands once for its two signatures, because Unregister is given just the class and
// the name.
const char* const kPlotCommandNames[] = {"zoom", "zoomtopixels", "resetzoom",  "pan",
                                         "view", "resetview",    "exportimage"};
const char* const kPlotFactoryCommandNames[] = {"createlinecrosssectionplot", "createplanecrosssectionplot"};

// The cast is unchecked and holds because these commands are registered for the TObservablePlot
// class.
TObservablePlot& PlotOf(const TCommandContext& context) { return static_cast<TObservablePlot&>(*context.Target()); }

// A point given as a list of two or three numbers.
geometry::TVrkPointRec PointArgument(const TCommandContext& context, std::size_t index) {
  const std::vector<commands::TCommandValue>& items = context.Argument(index).AsList();
  // The declared parameter type says list of numbers but not how many, so the length is checked
  // here: (3, 4) becomes X 3, Y 4, Z 0, while four numbers raise the error.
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

// "exportimage" file width height [overwrite]: an existing file is replaced
// only when the fourth argument is True.
void ExportImage(TCommandContext& context) {
  const std::string& path = context.Argument(0).AsText();
  const int width = context.Argument(1).AsInteger();
  const int height = context.Argument(2).AsInteger();
  // The count is tested first because the three-parameter form has no argument 3 to read.
  const bool overwrite = context.ArgumentCount() > 3 && context.Argument(3).AsBoolean();
  std::string reason;
  if (!PlotOf(context).ExportImage(path, width, height, overwrite, reason))
    throw commands::ECommandsError(
        runtime::FormatDot(runtime::TranslateUiText("The picture of %s was not written to \"%s\": %s"),
                           {PlotOf(context).Name(), path, reason}));
}

TPlotFactory& PlotFactoryOf(const TCommandContext& context) { return static_cast<TPlotFactory&>(*context.Target()); }

// Argument 0 of both factory commands is declared as a plot object, which is what this cast
// depends on.
TObservablePlot& ParentPlotArgument(const TCommandContext& context) {
  return static_cast<TObservablePlot&>(*context.Argument(0).AsObject());
}

// The new view's plot is the command's answer. A section that makes no
// view fails with the reason the view factory gave, so that a script (and
// its user) is not told "OK" for nothing.
void AnswerPlot(TCommandContext& context, TObservablePlot* plot, const std::string& reason) {
  // The reason is empty when the factory had none to give, or when a section was added but the
  // plot list is empty; the general text then stands in.
  if (plot == nullptr)
    throw commands::ECommandsError(reason.empty() ? runtime::TranslateUiText("No plot created.") : reason);
  context.AddReturnedObject(plot);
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
  // Two signatures with one handler make the fourth argument optional; ExportImage tells them
  // apart by the argument count.
  TObjectAccessors::Register(plot, "exportimage", {TParamType::Text(), TParamType::Integer(), TParamType::Integer()},
                             ExportImage);
  TObjectAccessors::Register(plot, "exportimage",
                             {TParamType::Text(), TParamType::Integer(), TParamType::Integer(), TParamType::Boolean()},
                             ExportImage);
  // Cross-section views of a plot: a line (2D or 3D as the plot) from a
  // start to an end point, or the plane through three points.
  const objectmodel::TClassDescriptor& factory = TPlotFactory::StaticClass();
  const TParamType parent = TParamType::Object(plot);
  TObjectAccessors::Register(factory, "createlinecrosssectionplot", {parent, point, point}, [](TCommandContext& c) {
    std::string reason;
    // The parent plot is argument 0, so the points start at 1, unlike in the plot commands, where
    // the plot is the target and points start at 0.
    TObservablePlot* plot = PlotFactoryOf(c).CreateLineCrossSectionPlot(ParentPlotArgument(c), PointArgument(c, 1),
                                                                        PointArgument(c, 2), &reason);
    AnswerPlot(c, plot, reason);
  });
  TObjectAccessors::Register(
      factory, "createplanecrosssectionplot", {parent, point, point, point}, [](TCommandContext& c) {
        // A parent without view data does not get as far as AnswerPlot: the factory throws
        // EInvalidCast first.
        std::string reason;
        TObservablePlot* plot = PlotFactoryOf(c).CreatePlaneCrossSectionPlot(
            ParentPlotArgument(c), PointArgument(c, 1), PointArgument(c, 2), PointArgument(c, 3), &reason);
        AnswerPlot(c, plot, reason);
      });
}

void UnregisterPlotCommands() {
  for (const char* name : kPlotCommandNames)
    commands::TObjectAccessors::Unregister(&TObservablePlot::StaticClass(), name);
  for (const char* name : kPlotFactoryCommandNames)
    commands::TObjectAccessors::Unregister(&TPlotFactory::StaticClass(), name);
}

}  // namespace vrk::views
