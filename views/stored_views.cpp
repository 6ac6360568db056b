#include "views/stored_views.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "plot/xml_helpers.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::views {

using visualization::TVisualizationDataManager;

namespace {
// A stored view the user saved is lost from the list: that is logged at the
// level the log keeps by default.
void LogDroppedStoredView(const std::string& description, const std::string& reason) {
  runtime::LogToLogger(runtime::GlobalLogger(), runtime::llError,
                       "Stored view \"" + description + "\" dropped: " + reason);
}

// The log keeps where and why; the user learns that the views are not all
// there, and, for a bound the file passed ("bound"), which one.
void TellUnreadableStoredViews(const std::filesystem::path& file, const std::string& reason,
                               const std::string& bound = {}) {
  runtime::LogToLogger(runtime::GlobalLogger(), runtime::llError,
                       "Stored views " + file.string() + ": " + (bound.empty() ? reason : bound));
  std::string text = runtime::TranslateUiText("Unable to load the view setting");
  if (!bound.empty()) text += "\n" + bound;
  runtime::ShowErrorMessage(text, runtime::TranslateUiText("View settings"));
}

// The integer attribute "name"; 0 when it is absent. A value that is not a
// whole number (or does not fit) is not taken for 0: it raises.
int IntegerAttribute(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return 0;
  const std::int64_t value = plot::XmlTextToInteger(attribute.value());
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw std::out_of_range(std::string(name) + " " + std::to_string(value) + " is out of range");
  return static_cast<int>(value);
}
}  // namespace

TStoredView::~TStoredView() = default;

void TStoredView::SetVisualizationDataBase(std::unique_ptr<visualization::TVisualizationDataBase> value) {
  FVisualizationDataBase = std::move(value);
}

std::unique_ptr<visualization::TVisualizationDataBase> TStoredView::ReleaseVisualizationDataBase() {
  return std::move(FVisualizationDataBase);
}

std::string TStoredView::StepPhaseDescription() const {
  std::string text = runtime::TranslateUiText("Step %d (phase %d)");
  const std::string step = std::to_string(FStep);
  const std::string phase = std::to_string(FPhase);
  if (std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, step);
  if (std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, phase);
  return text;
}

std::string TStoredView::TypeDescription() const {
  if (!FVisualizationDataBase) return runtime::TranslateUiText("Unknown");
  return runtime::TranslateUiText(TVisualizationDataManager::GetDescription(typeid(*FVisualizationDataBase)));
}

int TStoredView::IconID() const {
  if (!FVisualizationDataBase) return 0;
  return TVisualizationDataManager::GetIconID(typeid(*FVisualizationDataBase), FVisualizationDataBase->Is3D());
}

void TStoredView::LoadFromXML(const pugi::xml_node& element, visualization::IVisualizationProject* project) {
  FDescription = element.child("Description").text().as_string();
  FStep = IntegerAttribute(element, "Step");
  FPhase = IntegerAttribute(element, "Phase");
  FVisualizationDataBase.reset();
  const pugi::xml_node dataNode = element.child("VisualizationData");
  const int identifier = dataNode ? dataNode.attribute("ID").as_int(-1) : -1;
  const visualization::TVisualizationDataClass* kind =
      TVisualizationDataManager::GetVisualizationDataBaseClass(identifier);
  if (kind == nullptr) {
    LogDroppedStoredView(FDescription, "no view kind " + std::to_string(identifier));
    return;
  }
  // The user sees the views that could be read; the one that could not is
  // only dropped, but the log keeps which one and why.
  try {
    std::unique_ptr<visualization::TVisualizationDataBase> data = kind->CreateEmpty(project);
    data->LoadFromXML(dataNode);
    FVisualizationDataBase = std::move(data);
  } catch (const std::exception& error) {
    LogDroppedStoredView(FDescription, error.what());
  }
}

void TStoredViewList::LoadFromFile(const std::filesystem::path& file, visualization::IVisualizationProject* project) {
  DeleteAll();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;
  // The size is known before a byte is read: a larger file is not read at
  // all, so its views cannot take the memory the project needs.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kMaxFileBytes) {
    TellUnreadableStoredViews(
        file, {},
        runtime::Format(runtime::TranslateUiText("%s holds %s bytes; at most %s are read."),
                        {file.filename().string(), std::to_string(size), std::to_string(kMaxFileBytes)}));
    return;
  }
  pugi::xml_document document;
  // The default parse reads no document type definition and resolves no
  // external entity.
  const pugi::xml_parse_result result = document.load_file(file.c_str(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    TellUnreadableStoredViews(file, result.description());
    return;
  }
  // A view whose own record cannot be read ends the reading: the views
  // before it stay, the user is told.
  int position = 0;
  // The views nesting deeper than their data is ever written are dropped
  // and named together once the others are read.
  std::string tooDeep;
  try {
    for (pugi::xml_node element : document.document_element().children()) {
      if (element.type() != pugi::node_element) continue;
      ++position;
      if (plot::ElementNestingBelow(element, kMaxNesting) > kMaxNesting) {
        const std::string description = element.child("Description").text().as_string();
        LogDroppedStoredView(description, "nested deeper than " + std::to_string(kMaxNesting) + " levels");
        tooDeep += (tooDeep.empty() ? "" : ", ") + runtime::TranslateUiText("stored view") + " " +
                   std::to_string(position) + (description.empty() ? std::string() : " (\"" + description + "\")");
        continue;
      }
      auto view = std::make_unique<TStoredView>();
      view->LoadFromXML(element, project);
      if (view->VisualizationDataBase() != nullptr) Add(std::move(view));
    }
  } catch (const std::exception& error) {
    TellUnreadableStoredViews(file, "view " + std::to_string(position) + ": " + error.what());
  }
  if (!tooDeep.empty())
    TellUnreadableStoredViews(file, {},
                              runtime::Format(runtime::TranslateUiText("Not read, nested deeper than %s levels: %s."),
                                              {std::to_string(kMaxNesting), tooDeep}));
}

void TStoredViewList::Add(std::unique_ptr<TStoredView> view) {
  std::string description = view->Description();
  FEntries.emplace_back(std::move(description), std::move(view));
}

void TStoredViewList::Delete(int index) {
  if (index < 0 || index >= Count())
    throw std::out_of_range("stored view " + std::to_string(index) + " of " + std::to_string(Count()));
  FEntries.erase(FEntries.begin() + index);
}

void TStoredViewList::RemoveTemporaryViews() {
  for (int i = Count() - 1; i >= 0; --i)
    if (FEntries[i].second->Temporary()) FEntries.erase(FEntries.begin() + i);
}

std::unique_ptr<TStoredView> TViewStorer::GetStoredView(const visualization::TVisualizationDataBase& data, int step,
                                                        int phase) {
  auto view = std::make_unique<TStoredView>();
  view->SetTemporary(true);
  view->SetVisualizationDataBase(data.Clone());
  view->SetStep(step);
  view->SetPhase(phase);
  return view;
}

}  // namespace vrk::views
