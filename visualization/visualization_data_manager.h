#pragma once
// The registry of storable view kinds: stored views name the kind of their
// view data by an integer identifier, and this registry maps identifiers to
// the factory of an empty view data of that kind and back, with each kind's
// description and icon for the stored-views list.
//
// Each library that defines a storable view kind registers it when its unit
// is initialised. The registry is program wide and used on the user-interface
// thread only.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "visualization/visualization_data_base.h"

namespace vrk::visualization {

// A registered view kind: its exact class and how an empty instance is made
// for a project before it reads its state from XML.
struct TVisualizationDataClass {
  using TCreateEmpty = std::function<std::unique_ptr<TVisualizationDataBase>(IVisualizationProject*)>;
  std::type_index Type;
  TCreateEmpty CreateEmpty;
};

class TVisualizationDataManager {
 public:
  // Appends the pair; a second registration of an identifier is kept but
  // look-ups find the first.
  static void Register(int identifier, std::type_index type, TVisualizationDataClass::TCreateEmpty createEmpty);
  template <class T>
  static void Register(int identifier) {
    Register(identifier, typeid(T), [](IVisualizationProject* project) -> std::unique_ptr<TVisualizationDataBase> {
      return std::make_unique<T>(project);
    });
  }

  // The kind of the first pair with this identifier; null when none.
  static const TVisualizationDataClass* GetVisualizationDataBaseClass(int identifier);
  // The identifier of the first pair whose class is exactly "type" (a
  // subclass of a registered class is not that class); -1 when none.
  static int GetIdentifier(std::type_index type);
  static int GetIdentifier(const TVisualizationDataBase& data) { return GetIdentifier(typeid(data)); }
  // The description and stored-views icon of the class's identifier;
  // "Unknown" and icon 0 for identifiers without their own.
  static std::string GetDescription(std::type_index type);
  static int GetIconID(std::type_index type, bool is3D);
  static std::string DescriptionOfIdentifier(int identifier);
  static int IconOfIdentifier(int identifier, bool is3D);

  // Forgets every registration (unit finalisation and tests).
  static void Clear();
};

}  // namespace vrk::visualization
