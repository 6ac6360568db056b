#pragma once
// Shared helpers of the result-menu tests: a view's situation, a form menu
// like a model view's, and the indented text form of a menu.

#include <string>

#include "model/definitions/data_model_texts.h"
#include "reports/report_manager.h"

namespace vrk::reports::testing {

// A 2D project opened for calculation results in the model view.
inline TMenuVisibiltyData ModelViewSituation() {
  TMenuVisibiltyData data;
  data.ProjectType = model::pt2DKindA;
  data.CallType = model::TCallType::CalculationResults;
  data.StructureTypeSet = {model::fsNone, model::fsSoil};
  data.OutputTypes = {otNone, otImage, otTable, otNameValuePair, otMetafile, otCustomForm};
  data.SoilModelTypes = {model::smMohrCoulomb, model::smHardeningSoil, model::smUserDefined};
  data.CSType = model::cstNone;
  data.TestableCalculationType = model::tct2DClassic;
  data.IsContourTypePresent = [](model::TContourType) { return true; };
  data.CurrentPhase = 1;
  return data;
}

inline TVrkMenuItem* AddFormItem(TVrkMenuItem& menu, const std::string& caption, int helpContext = 0) {
  auto item = std::make_unique<TVrkMenuItem>(caption);
  item->SetHelpContext(helpContext);
  return menu.Add(std::move(item));
}

// The form's own menu of a model view: "&Deformations" exists already with
// an item of its own and a trailing item; "&Help" is a trailing top-level
// menu.
inline void BuildFormMenu(TMainMenu& menu) {
  TVrkMenuItem* file = AddFormItem(menu, "&File");
  AddFormItem(*file, "&Print...");
  AddFormItem(*file, "E&xit");
  TVrkMenuItem* deformations = AddFormItem(menu, "&Deformations");
  AddFormItem(*deformations, "Scale factor...");
  AddFormItem(*deformations, "Deformation options...", kTrailingHelpContext);
  TVrkMenuItem* help = AddFormItem(menu, "&Help", kTrailingHelpContext);
  AddFormItem(*help, "&About");
}

// One line per item, two blanks of indent per level: the caption, then the
// report's ID, the shortcut, and "hidden"/"disabled"; form items start
// with "*".
inline void DumpMenu(const TVrkMenuItem& menu, int depth, std::string& text) {
  for (int i = 0; i < menu.Count(); ++i) {
    const TVrkMenuItem& item = *menu.Items(i);
    text += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    const auto* reportItem = dynamic_cast<const TReportMenuItem*>(&item);
    if (!reportItem) text += "*";
    text += item.Caption();
    if (reportItem && reportItem->ReportInformation())
      text += " #" + std::to_string(reportItem->ReportInformation()->ID());
    if (item.Shortcut()) text += " [" + ShortCutToText(item.Shortcut()) + "]";
    if (!item.Visible()) text += " (hidden)";
    if (!item.Enabled()) text += " (disabled)";
    text += "\n";
    DumpMenu(item, depth + 1, text);
  }
}

inline std::string DumpMenu(const TVrkMenuItem& menu) {
  std::string text;
  DumpMenu(menu, 0, text);
  return text;
}

}  // namespace vrk::reports::testing
