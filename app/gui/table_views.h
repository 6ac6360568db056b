#pragma once
// The result table views in the program: their forms join the view factory,
// tables open as views of their project's view list, and names in tables
// are ordered as the user's locale orders them. Called once at start-up,
// after the report catalogue is built.

namespace vrk::views::gui {
class TFrmVisualization;
class TFrmVisualizationCrossSection;
class TFrmVisualizationModel;
class TFrmVisualizationStructures;
}  // namespace vrk::views::gui

namespace vrk::app {
class TProjectViews;
}

namespace vrk::app::gui {

void InstallTableViews();

// The tables of a model view of "owner": its "Project" menu lists the
// project's information trees and model tables (availability refreshed
// each time the menu opens), and its table command ("Tools" > "Table", the
// main window's "Table") opens the "Table of results" of the quantity the
// view shows, for the soil elements the view shows (inactive ones too).
// A cross-section view's "Project" menu lists the tables of cross sections
// instead ("Virtual interface thickness", then those of structure views
// without "Input nodes" and rigid bodies). The menu's handlers live as
// long as the form.
void AttachModelViewTables(views::gui::TFrmVisualizationModel& form, TProjectViews& owner);
// What a cross-section view takes of the program besides a model view's
// hooks: the report entries of its section's kind, the length unit of its
// definition forms, and its table command, which opens the cross-section
// table of the quantity it shows along its section.
void AttachCrossSectionViewHooks(views::gui::TFrmVisualizationCrossSection& form, TProjectViews& owner);

// The tables of a structure view of "owner": its "Project" menu lists the
// project's information trees and the model tables of structure views
// (availability refreshed each time the menu opens). The menu's handlers
// live as long as the form.
void AttachStructureViewTables(views::gui::TFrmVisualizationStructures& form, TProjectViews& owner);

// The selection table of a plot view with tables: when the project's
// selection holds node-to-node anchors only, their table opens, for fixed-
// end anchors only (2D) theirs; true then. False, and nothing opened, for
// any other selection: the caller opens a structures view of it.
bool OpenSelectionTable(views::gui::TFrmVisualization& form, TProjectViews& owner);

}  // namespace vrk::app::gui
