#pragma once
// The global report-information manager: the result catalogue with the
// look-ups the rest of the program asks (which report shows a quantity,
// which report belongs to another, which report matches a view) and the
// result menus built from it (report_menus.h).
//
// Reports are scanned in catalogue order. Main thread only.

#include <cstdint>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_types.h"
#include "model/definitions/project_type.h"
#include "reports/menu_tree.h"
#include "reports/report_information.h"

namespace vrk::reports {

// A result-menu entry made by the catalogue: a category entry (with
// ReportCategory), a report entry (with ReportInformation) or a group
// separator ("-", with the category of the menu it stands in).
class TReportMenuItem : public TVrkMenuItem {
 public:
  // Named "DynamicMenu<n>" from a process-wide counter (the first item gets
  // 2); draws its caption with the caption mark-up.
  TReportMenuItem();

  TReportInformation* ReportInformation() const { return FReportInformation; }
  void SetReportInformation(TReportInformation* value) {
    FReportInformation = value;
    detail::MenuLayoutChanged();
  }
  TReportCategory* ReportCategory() const { return FReportCategory; }
  void SetReportCategory(TReportCategory* value) { FReportCategory = value; }
  // A separator stands where the group changes between neighbours.
  std::int32_t Group() const { return FGroup; }
  void SetGroup(std::int32_t value) { FGroup = value; }
  // Raised when a report entry is clicked.
  TReportInformationEvent OnExecute;

 private:
  TReportInformation* FReportInformation = nullptr;
  TReportCategory* FReportCategory = nullptr;
  std::int32_t FGroup = 0;
};

// The situation of a view, which decides the entries its menu offers.
struct TMenuVisibiltyData {
  model::TProjectType ProjectType = model::ptUndefined;
  bool IsMPM = false;
  model::TCallType CallType = model::TCallType::Undefined;
  model::TStructureTypeSet StructureTypeSet;  // the model view passes fsNone and fsSoil
  TReportOutputTypeSet OutputTypes;           // the model view passes all six
  model::TSoilModelTypeSet SoilModelTypes;
  model::TCrossSectionType CSType = model::cstNone;
  model::TTestableCalculationType TestableCalculationType = model::tctOther;
  bool IsAxissymetricDependent = false;
  std::int32_t StateParameterCount = 0;
  model::TGetStateParamInfoFunction GetStateParameterInfo;
  std::int32_t CalcParameterCount = 0;
  model::TGetCalcParamInfoFunction GetcalcParameterInfo;
  // Whether the current step holds a quantity; unset counts as present.
  model::TIsContourTypePresentFunction IsContourTypePresent;
  std::int32_t CurrentPhase = 0;
};

// Whether the subgrade-reaction results are offered: the hidden toggle
// "SUBGRADE_REACTION_RESULTS", read once by the unit initialisation.
extern bool SubgradeReactionResultsEnabled;

class TOutputReportInfoManager : public TReportInfoManager {
 public:
  // The first report of output type "outputType" whose main contour type
  // is "contourType"; else the default report of the output type
  // (ReportConnectivityPlot for images, ReportTotalDisplacementTable for
  // tables, null for the others).
  TReportInformation* FindInformationOfContourType(TReportOutputType outputType, model::TContourType contourType) const;
  // The report of a stored or scripted choice: the first report with "id";
  // else the last report of the output type with that main contour type;
  // else the default report of the output type.
  TReportInformation* FindInformationOfContourTypeOrID(TReportOutputType outputType, model::TContourType contourType,
                                                       std::int32_t id) const;
  // The report of another output type that belongs to "source" (the table
  // of a plot): its alternative when that fits, else the first report of
  // the source's category, then of each ancestor category, that fits the
  // project kind, call and structure types; else the default report of the
  // output type. An empty "structureTypes" matches every report.
  TReportInformation* FindRelatedInformation(TReportOutputType outputType, const TReportInformation& source,
                                             model::TProjectType projectType, model::TCallType callType,
                                             model::TStructureTypeSet structureTypes) const;
  // The first report of the output type that offers "contourType" anywhere
  // in its contour list in that situation; null when none does.
  TReportInformation* FindMatchingInformation(TReportOutputType outputType, model::TContourType contourType,
                                              model::TStructureTypeSet structureTypes, model::TProjectType projectType,
                                              model::TCallType callType) const;

  // --- Result menus (the manager keeps no reference to the menu) ---

  // RemoveFromMainMenu, then BuildMainMenu with "onClick" as the handler of
  // every report entry.
  void UpdateMainMenu(TMainMenu& mainMenu, const TReportInformationEvent& onClick) const;
  // Removes and frees every TReportMenuItem of the menu at any depth; the
  // form's own items stay.
  static void RemoveFromMainMenu(TMainMenu& mainMenu);
  // Adds one entry per category and per report of the catalogue: main-menu
  // categories join the form's top-level item of the same caption (or get
  // a new one); categories that open no submenu of their own stand inline,
  // as a group between separators; entries go before the trailing items.
  void BuildMainMenu(TMainMenu& mainMenu, const TReportInformationEvent& onExecute) const;

  // Adds the state-parameter and calculated-result entries of the view's
  // project and shows exactly the entries offered in situation "data";
  // only an offered entry keeps its shortcut. Of two offered entries of one
  // menu that read alike and are one report for the user (one output type,
  // the quantities of one among the other's) only the one showing more is
  // shown. Does nothing while the hidden toggle "3DMPM_VIEW_ALL_MENU_ITEMS"
  // is on.
  static void SetMainMenuVisibilities(TMainMenu& mainMenu, const TMenuVisibiltyData& data);
  // Hides and disables the first entry of the report; nothing when none.
  static void HideMenu(TMainMenu& mainMenu, const TReportInformation* reportInformation);
  // Hides the image and the table report FindInformationOfContourType
  // gives for the quantity.
  void HideMenus(TMainMenu& mainMenu, model::TContourType contourType) const;
};

// The first TReportMenuItem of the report in pre-order (an item before its
// sub-items, items in menu order); null when there is none.
TReportMenuItem* FindMenuItemOfReport(const TVrkMenuItem& mainMenu, const TReportInformation* reportInformation);
// The first entries of "first" and of "second" in the same order, found in
// one walk; a null report is not looked for and its entry is null.
void FindMenuItemsOfReports(const TVrkMenuItem& mainMenu, const TReportInformation* first,
                            const TReportInformation* second, TReportMenuItem*& firstItem,
                            TReportMenuItem*& secondItem);

// The click handler of a report entry: raises its OnExecute with its
// report and its tag.
void ReportMenuItemClick(TVrkMenuItem& sender);

// The default report of an output type: ReportConnectivityPlot for images,
// ReportTotalDisplacementTable for tables, null otherwise.
TReportInformation* DefaultReportOfOutputType(TReportOutputType outputType);

}  // namespace vrk::reports
