#pragma once
// The single-line edit field for one floating-point number, used on every
// form with a numeric setting.
//
// TVrkValueEdit shows its value with a number of significant digits in the
// user's locale, keeps it within limits, may show a named default text for a
// default value or the texts of the special states "N/A" and "<Various>",
// and steps the value with a spin button on its right (by an amount or by a
// percentage) from the mouse, the arrow keys or the mouse wheel.

#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include "runtime/number_format.h"

namespace vrk::runtime::gui {

enum class TSpecialState { ssNone, ssNotApplicable, ssVarious };
enum class TIncrementType { itStep, itPercentage };

// A speed button that repeats its click while held down: first after
// 400 ms, then every 100 ms (when tbAllowTimer is set).
class TTimerSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TTimerSpeedButton(QWidget* parent = nullptr);
  void SetAllowTimer(bool allow);
  bool AllowTimer() const { return autoRepeat(); }
};

// Two timer buttons stacked: up on the top half, down below it.
class TVrkSpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit TVrkSpinButton(QWidget* parent = nullptr);

  TTimerSpeedButton* UpButton() const { return FUpButton; }
  TTimerSpeedButton* DownButton() const { return FDownButton; }
  // The control that takes the focus when a button is pressed.
  void SetFocusControl(QWidget* control) { FFocusControl = control; }
  QWidget* FocusControl() const { return FFocusControl; }

 signals:
  void OnUpClick();
  void OnDownClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Press(TTimerSpeedButton* button);

  TTimerSpeedButton* FUpButton;
  TTimerSpeedButton* FDownButton;
  TTimerSpeedButton* FFocusedButton;
  QWidget* FFocusControl = nullptr;
};

class TVrkValueEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TVrkValueEdit(QWidget* owner = nullptr);

  double Value() const { return FValue; }
  void SetValue(double value);

  // Both limits 0 means none; they then read as -1e12 and 1e12.
  double MinValue() const;
  double MaxValue() const;
  void SetMinValue(double value) { FMinValue = value; }
  void SetMaxValue(double value) { FMaxValue = value; }

  double Increment() const { return FIncrement; }
  void SetIncrement(double value) { FIncrement = value; }
  TIncrementType IncrementalType() const { return FIncrementType; }
  void SetIncrementalType(TIncrementType type) { FIncrementType = type; }

  // Significant digits: -1 means DefaultSignificantDigits, 0 whole numbers.
  int Precision() const { return FPrecision; }
  void SetPrecision(int precision);
  int SolvedPrecision() const;
  // ffGeneral (engineering notation) or ffExponent.
  TFloatFormat Format() const { return FFloatFormat; }
  void SetFormat(TFloatFormat format);
  // Power of ten stored values are rounded to (-2: hundredths); outside
  // -20..20 no rounding.
  int RoundoffDecimals() const { return FRoundoffDecimals; }
  void SetRoundoffDecimals(int decimals);

  bool HasDefault() const { return FHasDefault; }
  void SetHasDefault(bool has) { FHasDefault = has; }
  QString DefaultText() const { return FDefaultText; }
  void SetDefaultText(const QString& text) { FDefaultText = text; }
  double DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(double value) { FDefaultValue = value; }

  // The spin button's visibility while the field is editable; read-only
  // and disabled fields (setReadOnly, setEnabled) hide it and get it back
  // when they become editable again.
  bool ShowSpin() const;
  void SetShowSpin(bool show);

  bool IsNA() const { return FSpecialState == TSpecialState::ssNotApplicable; }
  void SetIsNA(bool value);
  bool IsVarious() const { return FSpecialState == TSpecialState::ssVarious; }
  void SetIsVarious(bool value);
  TSpecialState SpecialState() const { return FSpecialState; }
  // Raises ERuntimeError "Unexpected special state: %d" for other values.
  void SetSpecialState(TSpecialState state);

  bool Valid() const { return FIsValid; }
  void SetValid(bool valid);
  bool KeepIncorrectValueOnPressEnter() const { return FKeepIncorrectValueOnPressEnter; }
  void SetKeepIncorrectValueOnPressEnter(bool keep) { FKeepIncorrectValueOnPressEnter = keep; }

  // Parses with the user's settings, else the dot settings, else 0, and
  // assigns the value (not in the N/A state).
  void SetValueText(const QString& text);
  // Puts a text into the field without interpreting it.
  void SetUninterpretedText(const QString& text) { setText(text); }
  // Whether the current text parses with the user's settings.
  bool HasValidState() const;

  TVrkSpinButton* Button() const { return FButton; }

  // Kept for stored forms only: read as 0, writes are ignored.
  int Decimals() const { return 0; }
  int Digits() const { return 0; }

  // The value as the field shows it.
  QString FormatValue(double value) const;
  double ApplyRoundoffAndLimits(double value) const;
  // Exponent form with "decimals" decimals after the leading digit:
  // 123.456 -> "1.235E02", 0.05 -> "0.500E-01", 1.5 -> "1.500".
  static QString FormatWithExponent(double value, int decimals);

  virtual bool IsAllowedChar(QChar character) const;
  virtual void SpinUp();
  virtual void SpinDown();
  // Runs when the field loses the focus and when Enter is pressed.
  virtual void InterpretText();

  // The steps of loading the control from a stored form: precision 0
  // selects the exponent format, both limits 0 become -1e12 and 1e12.
  void Loaded();

 signals:
  // After every value assignment, also when nothing changed.
  void OnValueChanged();
  // After every spin step.
  void OnSpin();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Spin(bool up);
  void UpdateAppearance();
  void UpdateLayout();
  QString UserDecimalSeparator() const;

  double FMinValue = 0;
  double FMaxValue = 0;
  double FIncrement = 1;
  TVrkSpinButton* FButton;
  TFloatFormat FFloatFormat = TFloatFormat::ffGeneral;
  int FPrecision = -1;
  double FValue = 0;
  bool FHasDefault = false;
  QString FDefaultText;
  double FDefaultValue = 0;
  TSpecialState FSpecialState = TSpecialState::ssNone;
  bool FBackupShowSpin = true;
  QPalette FBackUpPalette;
  QFont FBackUpFont;
  bool FIsValid = true;
  TIncrementType FIncrementType = TIncrementType::itStep;
  int FRoundoffDecimals = -38;
  bool FKeepIncorrectValueOnPressEnter = false;
  int FLastPaintPrecision = -1;
  bool FUpdatingAppearance = false;
};

}  // namespace vrk::runtime::gui
