#pragma once
// The filter dialog: one tab per filter, each with its editing frame.
//
// A TFilter entry owns a filter, the frame that edits it (chosen by the
// filter's class: enumeration, column, coordinates or plain value filter)
// and the function that applies it. TFilterForm owns the entries once given
// them; "&Apply" reads the active tab's frame back into its filter and runs
// that one filter (only the active tab is applied), "&Show all" (shown only
// with an OnShowAll handler) calls the handler, "&Cancel" applies nothing.
//
// Frame mappings (control item <-> filter value):
// - "Filter on": "Current state" fspKeepOldResults, "Whole model"
//   fspNewSelection; hidden for fspNoStartQuestion.
// - "Action": "Disable items" fedDisable, "Enable items" fedEnable.
// - compare box "<", "=", "<>", ">": fctLess, fctEqual, fctUnEqual,
//   fctLarger.
// - "All nodes should meet criterion": ticked fwoWhole, else fwoOne; hidden
//   for fwoNoQuestion.
// - enumeration frame "Action": "Only set items" fedEnable, "Only clear
//   items" fedDisable, "Both set and clear items" fedBoth; one ticked line
//   per option.
// - coordinate frame: "X", "Y" (and "Z" in 3D) test coordinates 1, 2, 3 and
//   show that coordinate's range of the model bounds.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/gui/value_edit.h"
#include "tables/engine/table_filters.h"
#include "tables/gui/rich_text_label.h"

namespace vrk::tables::gui {

using TFilterFunc = std::function<void(TBaseFilter& filter)>;

class TFilterBaseFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TFilterBaseFrame(QWidget* parent = nullptr) : QWidget(parent) {}
  virtual std::string Caption() const { return {}; }
  // The base ignores a new caption.
  virtual void SetCaption(const std::string&) {}
  // Controls into the filter.
  virtual void ReadFrame(TBaseFilter& filter) = 0;
  // Filter into the controls.
  virtual void FillFrame(const TBaseFilter& filter) = 0;
};

// Start, action, the data range, the comparison and the whole-item choice.
class TFilterValueFrame : public TFilterBaseFrame {
  Q_OBJECT
 public:
  explicit TFilterValueFrame(QWidget* parent = nullptr);
  std::string Caption() const override;
  void ReadFrame(TBaseFilter& filter) override;
  void FillFrame(const TBaseFilter& filter) override;

  QGroupBox* rbStartFrom;
  QRadioButton* rbCurrentState;
  QRadioButton* rbWholeModel;
  QGroupBox* rgDirection;
  QRadioButton* rbDisable;
  QRadioButton* rbEnable;
  QGroupBox* gbData;
  QLabel* lblFilterTypeCaption;
  TRichTextLabel* lblfilterType;
  TRichTextLabel* lblMinValue;
  TRichTextLabel* lbMaxValue;
  QComboBox* cbCompare;
  runtime::gui::TVrkValueEdit* edtCompareValue;
  QCheckBox* cbWholeItem;
};

class TFilterColumnFrame : public TFilterValueFrame {
  Q_OBJECT
 public:
  explicit TFilterColumnFrame(QWidget* parent = nullptr) : TFilterValueFrame(parent) {}
  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& caption) override { FCaption = caption; }
  void FillFrame(const TBaseFilter& filter) override;

 private:
  std::string FCaption;
};

class TFilterCoordinatesFrame : public TFilterValueFrame {
  Q_OBJECT
 public:
  explicit TFilterCoordinatesFrame(QWidget* parent = nullptr);
  std::string Caption() const override;
  void ReadFrame(TBaseFilter& filter) override;
  void FillFrame(const TBaseFilter& filter) override;

  QComboBox* cbCoordinates;

 private:
  void ShowRange();

  geometry::TBox FModelbounds;
  std::string FUnitText;
};

class TFilterEnumFrame : public TFilterBaseFrame {
  Q_OBJECT
 public:
  explicit TFilterEnumFrame(QWidget* parent = nullptr);
  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& caption) override { FCaption = caption; }
  void ReadFrame(TBaseFilter& filter) override;
  void FillFrame(const TBaseFilter& filter) override;

  QGroupBox* rbStartFrom;
  QRadioButton* rbKeep;
  QRadioButton* rbNew;
  QGroupBox* rgDirection;
  QRadioButton* rbSet;
  QRadioButton* rbClear;
  QRadioButton* rbBoth;
  QListWidget* clbOptions;

 private:
  std::string FCaption;
};

// One entry of a set of filters: the filter, its frame and the function
// that applies it.
class TFilter {
 public:
  // Raises runtime::ERuntimeError "Unknown filter: <class>" for a filter
  // no frame edits.
  TFilter(std::unique_ptr<TBaseFilter> filter, TFilterFunc filterFunc);
  ~TFilter();
  TFilter(const TFilter&) = delete;
  TFilter& operator=(const TFilter&) = delete;

  TBaseFilter& Filter() const { return *FFilter; }
  TFilterBaseFrame* FilterFrame() const { return FFrame; }
  void FillFrame() { FFrame->FillFrame(*FFilter); }
  void ReadFrame() { FFrame->ReadFrame(*FFilter); }
  // Applies the filter through its function, when there is one.
  void ExecuteFilter();

 private:
  std::unique_ptr<TBaseFilter> FFilter;
  TFilterFunc FFilterFunc;
  TFilterBaseFrame* FFrame;
};

using TFilterList = std::vector<std::unique_ptr<TFilter>>;

class TFilterForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFilterForm(QWidget* owner = nullptr);
  ~TFilterForm() override;

  // Takes the filters; with at least one, one tab each, the last active.
  void SetFilters(TFilterList filters);
  void SetActiveIndex(int index);
  void SetOnShowAll(std::function<void()> handler);
  // A filter list with at least one filter.
  bool CanShow() const { return !FFilterlist.empty(); }
  int ActiveIndex() const { return tcMain->currentIndex(); }
  TFilter& FilterAt(int index) const { return *FFilterlist.at(static_cast<std::size_t>(index)); }

  QPushButton* btnClose;
  QPushButton* btnApply;
  QPushButton* btnEnableAll;
  QTabBar* tcMain;

 private:
  void TabChanging(int oldIndex);
  void TabChanged(int index);
  void ApplyClick();

  QWidget* FPage;
  TFilterList FFilterlist;
  int FStartTab = 0;
  int FShownTab = -1;
  std::function<void()> FOnShowAll;
};

// The dialog's return code of "&Show all".
inline constexpr int kFilterShowAllResult = 6;

}  // namespace vrk::tables::gui
