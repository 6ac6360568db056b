#pragma once
// The side-panel controls of a property tree: for the focused property of
// an editable tree, a control beside the tree, made by the factory
// registered for the material class and property name (the first in
// registration order whose class is the material's or an ancestor). The
// XY-list control shows the points of a spring's, beam's or 3D plate's
// curve in a chart above a grid of point number, x and y, with buttons to
// insert, add and delete points; the grid writes the whole list to the
// property when it loses the focus.
//
// Process-wide state on the user-interface thread: the factories, the side
// panel (not owned; it must outlive the current control or be unset), and
// the current control, which lives until a property it does not support is
// focused, the tree is left by Tab, or ReleaseCurrentControl.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/base/material.h"
#include "runtime/units.h"

class QChartView;
class QLineSeries;
class QPushButton;
class QTableWidget;

namespace vrk::objectmodel {
class TVrkIntrinsicProperty;
class TIPXYList;
}  // namespace vrk::objectmodel

namespace vrk::views::gui::materials {

class TMaterialPropertyControlFactory;

class TMaterialPropertyControl {
 public:
  TMaterialPropertyControl(vrk::materials::TVrkMaterial* material, objectmodel::TVrkIntrinsicProperty* property,
                           const TMaterialPropertyControlFactory& factory, bool readOnly)
      : FMaterial(material), FMaterialProperty(property), FFactory(factory), FReadOnly(readOnly) {}
  virtual ~TMaterialPropertyControl() = default;
  TMaterialPropertyControl(const TMaterialPropertyControl&) = delete;
  TMaterialPropertyControl& operator=(const TMaterialPropertyControl&) = delete;

  // Whether the control serves this property of this material too (its
  // supported parameter kinds; none in the base).
  virtual bool Supports(const vrk::materials::TVrkMaterial* material,
                        const objectmodel::TVrkIntrinsicProperty* property) const;
  virtual std::vector<vrk::materials::TMatPropKind> GetSupportedMatPropKinds() const { return {}; }
  // A control that serves several kinds switches to the new one.
  std::function<void(objectmodel::TVrkIntrinsicProperty*)> OnChangeActiveProperty;

  vrk::materials::TVrkMaterial* Material() const { return FMaterial; }
  objectmodel::TVrkIntrinsicProperty* MaterialProperty() const { return FMaterialProperty; }
  const TMaterialPropertyControlFactory& Factory() const { return FFactory; }
  bool ReadOnly() const { return FReadOnly; }

 protected:
  vrk::materials::TVrkMaterial* FMaterial;
  objectmodel::TVrkIntrinsicProperty* FMaterialProperty;
  const TMaterialPropertyControlFactory& FFactory;
  bool FReadOnly;
};

class TMaterialPropertyControlFactory {
 public:
  using TCreate = std::function<std::unique_ptr<TMaterialPropertyControl>(
      vrk::materials::TVrkMaterial* material, objectmodel::TVrkIntrinsicProperty* property,
      const TMaterialPropertyControlFactory& factory, QWidget* parent, bool readOnly)>;
  TMaterialPropertyControlFactory(vrk::materials::TVrkMaterialClass materialClass, std::string intrinsicPropertyName,
                                  TCreate create)
      : FMaterialClass(materialClass),
        FIntrinsicPropertyName(std::move(intrinsicPropertyName)),
        FCreate(std::move(create)) {}
  virtual ~TMaterialPropertyControlFactory() = default;
  vrk::materials::TVrkMaterialClass MaterialClass() const { return FMaterialClass; }
  const std::string& IntrinsicPropertyName() const { return FIntrinsicPropertyName; }
  std::unique_ptr<TMaterialPropertyControl> Create(vrk::materials::TVrkMaterial* material,
                                                   objectmodel::TVrkIntrinsicProperty* property, QWidget* parent,
                                                   bool readOnly) const {
    return FCreate(material, property, *this, parent, readOnly);
  }

 private:
  vrk::materials::TVrkMaterialClass FMaterialClass;
  std::string FIntrinsicPropertyName;
  TCreate FCreate;
};

// The factory of an XY-list property: rich-text headers and unit types of
// the two columns.
class TMPXYListFactory : public TMaterialPropertyControlFactory {
 public:
  TMPXYListFactory(vrk::materials::TVrkMaterialClass materialClass, std::string intrinsicPropertyName,
                   std::string xHeader, std::string yHeader, runtime::units::TUnit xUnitType,
                   runtime::units::TUnit yUnitType);
  const std::string& XHeader() const { return FXHeader; }
  const std::string& YHeader() const { return FYHeader; }
  runtime::units::TUnit XUnitType() const { return FXUnitType; }
  runtime::units::TUnit YUnitType() const { return FYUnitType; }

 private:
  std::string FXHeader;
  std::string FYHeader;
  runtime::units::TUnit FXUnitType;
  runtime::units::TUnit FYUnitType;
};

class TMaterialPropertyControls {
 public:
  // Appends a factory (the registry owns it). The XY-list factories of
  // springs, beams and 3D plates are registered on first use.
  static void RegisterFactory(std::unique_ptr<TMaterialPropertyControlFactory> factory);
  static void SetParentControl(QWidget* parent);
  static QWidget* ParentControl();
  // Nil for a nil argument or without a fitting factory.
  static const TMaterialPropertyControlFactory* GetFactoryFor(const objectmodel::TVrkIntrinsicProperty* property,
                                                              vrk::materials::TVrkMaterialClass materialClass);
  // The control for the focused property (see the header of this file).
  static void SetActiveMaterialProperty(vrk::materials::TVrkMaterial* material,
                                        objectmodel::TVrkIntrinsicProperty* property, bool readOnly);
  static void ReleaseCurrentControl();
  static TMaterialPropertyControl* CurrentControl();
};

// The XY-list control. Cell texts are read as numbers in the user's
// format: a number moves the chart point (also -1), a text that is no
// number is refused and the cell shows the point's value again, so the
// list written on exit holds only what the user typed as numbers.
class TMaterialPropertyXYList : public TMaterialPropertyControl {
 public:
  TMaterialPropertyXYList(vrk::materials::TVrkMaterial* material, objectmodel::TVrkIntrinsicProperty* property,
                          const TMaterialPropertyControlFactory& factory, QWidget* parent, bool readOnly);
  ~TMaterialPropertyXYList() override;

  // The points shown (the chart's).
  std::vector<std::pair<double, double>> Points() const;
  // The buttons' actions on the current grid row.
  void Insert();
  void Add();
  void Delete();
  // The grid to the property (the grid's exit does it).
  void WriteGridToProperty();
  // Selects the grid row of point "index".
  void SelectPoint(int index);

  QWidget* Frame() const { return FFrame; }
  QTableWidget* Grid() const { return FGrid; }
  QLineSeries* Series() const { return FSeries; }
  QPushButton* btnInsert() const { return FInsert; }
  QPushButton* btnAdd() const { return FAdd; }
  QPushButton* btnDelete() const { return FDelete; }

 private:
  void LoadFromProperty();
  void CellTextSet(int row, int column);
  void SetRow(int row, int point, double x, double y);
  void UpdateDeleteButton();
  bool PropertyReadOnly() const;
  objectmodel::TIPXYList* XYList() const;

  QPointer<QWidget> FFrame;
  QChartView* FChart = nullptr;
  QLineSeries* FSeries = nullptr;
  QTableWidget* FGrid = nullptr;
  QPushButton* FInsert = nullptr;
  QPushButton* FAdd = nullptr;
  QPushButton* FDelete = nullptr;
  bool FIsUpdating = false;
};

}  // namespace vrk::views::gui::materials
