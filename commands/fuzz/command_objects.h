#pragma once
// Scripting objects for exercising the command language (the fuzz target
// and the tests): a plot-like object with one property of each kind, criteria
// and line objects with list objects that are told apart by their "add"
// patterns, and their commands.

#include <memory>
#include <string>

#include "commands/commands_errors.h"
#include "commands/interpreter.h"
#include "commands/object_accessors.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/object_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/property_kinds.h"

namespace vrk::commands::testing {

class TTestPlot : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TTestPlot, .typeName = "TestPlot")
 public:
  explicit TTestPlot(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const objectmodel::TProperty<objectmodel::TIPBoolean> DrawLegend{"DrawLegend"};
  static inline const objectmodel::TIntegerProperty<> Intervals{"Intervals"};
  static inline const objectmodel::TNumberProperty<> Scale{"Scale"};
  static inline const objectmodel::TProperty<objectmodel::TIPFreeText> Title{"Title"};
  static inline const objectmodel::TEnumerationProperty<> PlotType{"PlotType",
                                                                   {.texts = {"None", "Shadings", "Arrows"}}};
  static inline const objectmodel::TProperty<objectmodel::TIPVrkObject> Partner{
      "Partner", {.objectClass = &TTestPlot::StaticClass}};
  static inline const objectmodel::TProperty<objectmodel::TIPBoolean> Fixed{"Fixed", {.readOnly = true}};
  static inline const objectmodel::TProperty<objectmodel::TIPBoolean> Hidden{"Hidden", {.notPublished = true}};
  VRK_PROPERTIES(DrawLegend, Intervals, Scale, Title, PlotType, Partner, Fixed, Hidden)
};

class TTestCriteria : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TTestCriteria, .typeName = "TestCriteria")
 public:
  explicit TTestCriteria(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};

class TTestLine : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TTestLine, .typeName = "TestLine")
 public:
  explicit TTestLine(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};

// The list of criteria and the list of lines: both answer "add", with a
// plot and an item of their own kind.
class TTestCriteriaList : public objectmodel::TVrkObservableObjectList {
  VRK_CLASS(TTestCriteriaList, .typeName = "TestCriteriaList")
 public:
  explicit TTestCriteriaList(objectmodel::TVrkObjectManager* manager) : TVrkObservableObjectList(manager, false) {}
};

class TTestLineList : public objectmodel::TVrkObservableObjectList {
  VRK_CLASS(TTestLineList, .typeName = "TestLineList")
 public:
  explicit TTestLineList(objectmodel::TVrkObjectManager* manager) : TVrkObservableObjectList(manager, false) {}
};

namespace detail {

inline void Zoom(TCommandContext& context) {
  auto& plot = static_cast<TTestPlot&>(*context.Target());
  plot.Set(TTestPlot::Scale, context.Argument(0).AsNumber() * context.Argument(1).AsNumber());
}

inline void Describe(TCommandContext& context) {
  context.SetText("A test plot");
  context.AddReturnedObject(context.Target());
  context.AddReturnedJson("{\"kind\": \"plot\"}");
  context.AddReturnedValue(1.5);
  context.AddReturnedValue(-2.0);
}

inline void Spoil(TCommandContext& context) {
  auto& plot = static_cast<TTestPlot&>(*context.Target());
  plot.Set(TTestPlot::Title, std::string("spoilt"));
  plot.Set(TTestPlot::Intervals, 99);
  throw ECommandsError("The plot was spoilt on purpose");
}

inline void Nest(TCommandContext& context) {
  TVrkInterpreter& interpreter = context.Interpreter();
  if (!interpreter.Interpret("set Plot_1.DrawLegend True")) throw ECommandsError(interpreter.LastExtraInfo());
}

inline void Count(TCommandContext& context) {
  context.AddReturnedValue(static_cast<double>(context.Argument(0).AsList().size()));
}

inline void Sum(TCommandContext& context) {
  double sum = 0.0;
  for (const TCommandValue& value : context.Arguments()) sum += value.AsNumber();
  context.AddReturnedValue(sum);
}

inline void AddToList(TCommandContext& context) {
  auto& list = static_cast<objectmodel::TVrkObjectList&>(*context.Target());
  list.Add(context.Argument(1).AsObject());
  context.SetText(list.ClassType().TypeName());
}

}  // namespace detail

// Registers the test commands:
//   TestPlot zoom(Number, Number)         sets Scale to the product
//   TestPlot describe()                   answers a text, itself, JSON and two numbers
//   TestPlot spoil()                      changes Title and Intervals, then fails
//   TestPlot nest()                       runs command text from inside a command
//   TestPlot count(List of TestPlot)      answers the number of items
//   <global> sum(Number...)               answers the sum
//   TestCriteriaList add(TestPlot, TestCriteria), TestLineList add(TestPlot, TestLine)
inline void RegisterTestCommands() {
  const auto& plot = TTestPlot::StaticClass();
  TObjectAccessors::Register(plot, "zoom", {TParamType::Number(), TParamType::Number()}, detail::Zoom);
  TObjectAccessors::Register(plot, "describe", {}, detail::Describe);
  TObjectAccessors::Register(plot, "spoil", {}, detail::Spoil);
  TObjectAccessors::Register(plot, "nest", {}, detail::Nest);
  TObjectAccessors::Register(plot, "count", {TParamType::List(TParamType::Object(plot))}, detail::Count);
  TObjectAccessors::RegisterGlobal("sum", TCommandPattern({TParamType::Number()}, true), detail::Sum);
  TObjectAccessors::Register(TTestCriteriaList::StaticClass(), "add",
                             {TParamType::Object(plot), TParamType::Object(TTestCriteria::StaticClass())},
                             detail::AddToList);
  TObjectAccessors::Register(TTestLineList::StaticClass(), "add",
                             {TParamType::Object(plot), TParamType::Object(TTestLine::StaticClass())},
                             detail::AddToList);
}

inline void UnregisterTestCommands() {
  for (const char* name : {"zoom", "describe", "spoil", "nest", "count"})
    TObjectAccessors::Unregister(&TTestPlot::StaticClass(), name);
  TObjectAccessors::Unregister(nullptr, "sum");
  TObjectAccessors::Unregister(&TTestCriteriaList::StaticClass(), "add");
  TObjectAccessors::Unregister(&TTestLineList::StaticClass(), "add");
}

// An interpreter over a fresh object manager with two plots ("Plot_1",
// "Plot_2"), a criteria list ("CriteriaObjects") and a line list ("Lines")
// as default objects (criteria first), a criteria object ("Criteria_1"), a
// line object ("Line_1") and a list of both plots ("Plots"); the undo
// stacks start empty.
class TCommandWorld {
 public:
  TCommandWorld() {
    UIDs = std::make_unique<objectmodel::TUniqueIDRegister>();
    Manager = std::make_unique<objectmodel::TVrkObjectManager>(UIDs.get());
    Interpreter = std::make_unique<TVrkInterpreter>(Manager.get());
    Plot1 = Make<TTestPlot>("Plot_1");
    Plot2 = Make<TTestPlot>("Plot_2");
    Criteria = Make<TTestCriteria>("Criteria_1");
    Line = Make<TTestLine>("Line_1");
    CriteriaList = Make<TTestCriteriaList>("CriteriaObjects");
    LineList = Make<TTestLineList>("Lines");
    Plots = objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(Manager.get(), false);
    Plots->SetName("Plots");
    Plots->Add(Plot1.get());
    Plots->Add(Plot2.get());
    Interpreter->Environment().AddDefaultObject(CriteriaList.get());
    Interpreter->Environment().AddDefaultObject(LineList.get());
    Manager->ClearRevertStacks();
  }
  ~TCommandWorld() {
    // Undo records may hold objects; they go first, the manager last.
    Manager->ClearRevertStacks();
    Interpreter.reset();
    Plots.reset();
    LineList.reset();
    CriteriaList.reset();
    Line.reset();
    Criteria.reset();
    Plot2.reset();
    Plot1.reset();
    Manager.reset();
  }
  TCommandWorld(const TCommandWorld&) = delete;
  TCommandWorld& operator=(const TCommandWorld&) = delete;

  // Every property value of both plots, the names and the list contents and
  // the undo count, as text: what a command that changes nothing leaves.
  std::string StateText() const {
    std::string text;
    const objectmodel::TAccessStrategyIP_Base writer;
    for (const TTestPlot* plot : {Plot1.get(), Plot2.get()}) {
      text += plot->Name() + ":";
      for (int i = 0; i < plot->IntrinsicPropertiesCount(); ++i) {
        const objectmodel::TVrkIntrinsicProperty* property = plot->GetIntrinsicProperty(i);
        text += " " + property->Name() + "=" + writer.GetAsCommandParam(*property);
      }
      text += "\n";
    }
    for (const objectmodel::TVrkObjectList* list : {static_cast<const objectmodel::TVrkObjectList*>(CriteriaList.get()),
                                                    static_cast<const objectmodel::TVrkObjectList*>(LineList.get()),
                                                    static_cast<const objectmodel::TVrkObjectList*>(Plots.get())})
      text += list->Name() + ": " + list->NamesAsCommaText(",") + "\n";
    text += Criteria->Name() + " " + Line->Name() + "\n";
    text += "undo entries: " + std::to_string(Manager->UndoCount()) + "\n";
    return text;
  }

  std::unique_ptr<objectmodel::TUniqueIDRegister> UIDs;
  std::unique_ptr<objectmodel::TVrkObjectManager> Manager;
  std::unique_ptr<TVrkInterpreter> Interpreter;
  objectmodel::TVrkOwned<TTestPlot> Plot1;
  objectmodel::TVrkOwned<TTestPlot> Plot2;
  objectmodel::TVrkOwned<TTestCriteria> Criteria;
  objectmodel::TVrkOwned<TTestLine> Line;
  objectmodel::TVrkOwned<TTestCriteriaList> CriteriaList;
  objectmodel::TVrkOwned<TTestLineList> LineList;
  objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList> Plots;

 private:
  template <class T>
  objectmodel::TVrkOwned<T> Make(const char* name) {
    objectmodel::TVrkOwned<T> object = objectmodel::VrkNew<T>(Manager.get());
    object->SetName(name);
    return object;
  }
};

}  // namespace vrk::commands::testing
