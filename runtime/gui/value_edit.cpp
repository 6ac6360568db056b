/*
 * Implements a numeric line edit with up and down buttons. Typed text becomes a value in
 * InterpretText, on Return or when focus leaves, while buttons, arrow keys and the wheel all end
 * in Spin. Both paths go through SetValue, which applies rounding and limits, writes the text and
 * sends OnValueChanged. The special states replace the number by a fixed text but keep the stored
 * value. Palette and font are derived from saved copies, so that each change of look starts from
 * the normal one.
 */
#include "runtime/gui/value_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "runtime/gui/translate_component.h"
#include "runtime/message_box.h"
#include "runtime/rounding.h"
#include "runtime/translation.h"

namespace vrk::runtime::gui {

namespace {

constexpr double kDefaultLimit = 1e12;
// An absolute tolerance. It decides whether a value counts as the default and whether the two
// limits are equal, which means that there are none.
constexpr double kSameValue = 1e-10;

bool ParseUser(const QString& text, double& value) {
  return TryStrToFloat(text.toStdString(), value, UserFormatSettings());
}

}  // namespace

// --- TTimerSpeedButton ---

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent) : QToolButton(parent) {
  // A held button repeats first after 400 ms and then every 100 ms.
  setAutoRepeatDelay(400);
  setAutoRepeatInterval(100);
  // Without this, pressing a button could take the focus from the edit, and losing the focus makes
  // the edit interpret its text.
  setFocusPolicy(Qt::NoFocus);
}

void TTimerSpeedButton::SetAllowTimer(bool allow) { setAutoRepeat(allow); }

// --- TVrkSpinButton ---

TVrkSpinButton::TVrkSpinButton(QWidget* parent)
    : QWidget(parent), FUpButton(new TTimerSpeedButton(this)), FDownButton(new TTimerSpeedButton(this)) {
  FFocusedButton = FUpButton;
  FUpButton->setArrowType(Qt::UpArrow);
  FDownButton->setArrowType(Qt::DownArrow);
  FUpButton->SetAllowTimer(true);
  FDownButton->SetAllowTimer(true);
  // pressed moves the focus before clicked reports the step, so the linked control has the focus
  // when its value changes.
  connect(FUpButton, &QToolButton::pressed, this, [this] { Press(FUpButton); });
  connect(FDownButton, &QToolButton::pressed, this, [this] { Press(FDownButton); });
  connect(FUpButton, &QToolButton::clicked, this, &TVrkSpinButton::OnUpClick);
  connect(FDownButton, &QToolButton::clicked, this, &TVrkSpinButton::OnDownClick);
  resize(20, 25);
}

// The linked control gets the focus if it accepts it and lacks it. Otherwise the spin button takes
// the focus itself, provided its policy includes Tab.
void TVrkSpinButton::Press(TTimerSpeedButton* button) {
  FFocusedButton = button;
  if (FFocusControl && FFocusControl->focusPolicy() != Qt::NoFocus && !FFocusControl->hasFocus())
    FFocusControl->setFocus(Qt::MouseFocusReason);
  else if (focusPolicy() & Qt::TabFocus)
    setFocus(Qt::MouseFocusReason);
}

void TVrkSpinButton::resizeEvent(QResizeEvent*) {
  // Below 15 pixels the widget widens itself, and the lines after this use the corrected width.
  if (width() < 15) resize(15, height());
  const int half = height() / 2;
  FUpButton->setGeometry(0, 0, width(), half);
  // The lower button starts one pixel higher, so the borders overlap. At height 25 the upper one
  // covers 0 to 11, and the lower one starts at 11 with height 14 and ends at the bottom edge.
  FDownButton->setGeometry(0, half - 1, width(), height() - half + 1);
}

void TVrkSpinButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Space repeats the button used last; at first that is the upper one.
    case Qt::Key_Space: FFocusedButton->click(); break;
    case Qt::Key_Up:
      FFocusedButton = FUpButton;
      FUpButton->click();
      break;
    case Qt::Key_Down:
      FFocusedButton = FDownButton;
      FDownButton->click();
      break;
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

// --- TVrkValueEdit ---

TVrkValueEdit::TVrkValueEdit(QWidget* owner) : QLineEdit(owner), FButton(new TVrkSpinButton(this)) {
  FButton->resize(15, 17);
  // Clicking a spin button puts the focus into this field.
  FButton->SetFocusControl(this);
  FButton->setCursor(Qt::ArrowCursor);
  connect(FButton, &TVrkSpinButton::OnUpClick, this, &TVrkValueEdit::SpinUp);
  connect(FButton, &TVrkSpinButton::OnDownClick, this, &TVrkValueEdit::SpinDown);
  // Taken before any state changes the look; UpdateAppearance starts from these copies each time.
  FBackUpPalette = palette();
  FBackUpFont = font();
  setText(FormatValue(0));
  UpdateLayout();
}

// Both limits at zero stand for "no limits", and the getters then report plus and minus 1e12.
// ApplyRoundoffAndLimits does not clamp in that case, so a larger value is still accepted.
double TVrkValueEdit::MinValue() const { return FMinValue == 0 && FMaxValue == 0 ? -kDefaultLimit : FMinValue; }

double TVrkValueEdit::MaxValue() const { return FMinValue == 0 && FMaxValue == 0 ? kDefaultLimit : FMaxValue; }

// Precision -1 follows DefaultSignificantDigits, which is read at each call.
int TVrkValueEdit::SolvedPrecision() const { return FPrecision == -1 ? DefaultSignificantDigits : FPrecision; }

void TVrkValueEdit::SetPrecision(int precision) {
  if (precision == FPrecision) return;
  FPrecision = precision;
  // Setting the stored value again rewrites the text in the new form. It also sends
  // OnValueChanged, although the number may be the same.
  SetValue(FValue);
}

void TVrkValueEdit::SetFormat(TFloatFormat format) {
  FFloatFormat = format;
  SetValue(FValue);
}

void TVrkValueEdit::SetRoundoffDecimals(int decimals) {
  if (decimals == FRoundoffDecimals) return;
  FRoundoffDecimals = decimals;
  SetValue(FValue);
}

// Rounds first and limits afterwards, so the result stays in range even if rounding would step
// outside. The default value passes unclamped, which lets it lie outside the limits.
double TVrkValueEdit::ApplyRoundoffAndLimits(double x) const {
  if (std::abs(FRoundoffDecimals) <= 37 && FRoundoffDecimals >= -20 && FRoundoffDecimals <= 20 && std::isfinite(x)) {
    // Decimal rounding with ties to even, to a multiple of 10^decimals.
    const double scale = std::pow(10.0, std::abs(FRoundoffDecimals));
    // With -2 the scale is 100, so 1.237 becomes 123.7, then 124, then 1.24. With 2 the same scale
    // turns 1234 into 12.34, then 12, then 1200.
    const double rounded =
        FRoundoffDecimals < 0 ? std::nearbyint(x * scale) / scale : std::nearbyint(x / scale) * scale;
    // A huge value can overflow when multiplied by the scale; it is then left unrounded.
    if (std::isfinite(rounded)) x = rounded;
  }
  if (std::abs(FMaxValue - FMinValue) <= kSameValue) return x;
  if (FHasDefault && std::abs(x - FDefaultValue) < kSameValue) return FDefaultValue;
  return std::clamp(x, FMinValue, FMaxValue);
}

// Writes x as mantissa and exponent, where d is the number of decimals for a mantissa with one
// leading digit. For 123.456 and d = 3, the exponent is 2 and the mantissa 1.23456, which gives
// 1.235E02. Zero, tiny and non-finite values skip the logarithm and get no exponent.
QString TVrkValueEdit::FormatWithExponent(double x, int d) {
  int e = 0;
  const bool plain = std::abs(x) < 1e-100 || !std::isfinite(x);
  // trunc cuts toward zero, so 0.05, with logarithm -1.3, gets exponent -1 and mantissa 0.5. The
  // small addend keeps an exact power such as 1000 from falling to 2 when the logarithm comes out
  // slightly low.
  if (!plain) e = static_cast<int>(std::trunc(std::log10(std::abs(x)) + 1e-10));
  // The power is taken in single precision, as the displayed mantissa was
  // always computed.
  const double m = plain ? x : x / static_cast<double>(std::pow(10.0f, static_cast<float>(e)));
  // Each further digit before the decimal point takes one decimal away.
  const int c = plain || m == 0 ? 0 : static_cast<int>(std::trunc(std::log10(std::abs(m))));
  const int decimals = std::max(0, d - c);
  QString text = e != 0 ? QString::asprintf("%.*fE%.2d", decimals, m, e) : QString::asprintf("%.*f", decimals, m);
  const QString separator = QString::fromStdString(UserFormatSettings().DecimalSeparator);
  // asprintf writes a dot whatever the locale, so the user's separator is put in afterwards.
  if (separator != ".") text.replace('.', separator);
  return text;
}

QString TVrkValueEdit::FormatValue(double x) const {
  x = ApplyRoundoffAndLimits(x);
  // Precision 0 shows a whole number whatever the format is. A non-finite value is handled first,
  // because it cannot be converted to an integer.
  if (FPrecision == 0) {
    if (!std::isfinite(x)) return QString::fromStdString(FormatEngineeringNumber(x, 1));
    return QString::number(static_cast<qlonglong>(Round(x)));
  }
  const int p = SolvedPrecision();
  if (FFloatFormat == TFloatFormat::ffExponent) return FormatWithExponent(x, p - 1);
  return QString::fromStdString(FormatEngineeringNumber(x, p));
}

// Stores and shows a value. A field that is not applicable ignores the call, and a "various" field
// returns to normal first. The signal is sent even if the value is unchanged, so a listener must
// not set the value again unconditionally.
void TVrkValueEdit::SetValue(double x) {
  if (FSpecialState == TSpecialState::ssNotApplicable) return;
  if (FSpecialState == TSpecialState::ssVarious) SetSpecialState(TSpecialState::ssNone);
  if (FHasDefault && std::abs(x - FDefaultValue) < kSameValue) {
    FValue = FDefaultValue;
    setText(FDefaultText);
  } else {
    FValue = ApplyRoundoffAndLimits(x);
    // FormatValue rounds and limits for itself, so it is given the raw x.
    setText(FormatValue(x));
  }
  emit OnValueChanged();
}

void TVrkValueEdit::SetValueText(const QString& text) {
  if (FSpecialState == TSpecialState::ssNotApplicable) return;
  double value = 0;
  // The user's format is tried first and then the one with a dot; text that neither can read
  // counts as 0.
  if (!ParseUser(text, value) && !TryStrToFloat(text.toStdString(), value, DotFormatSettings())) value = 0;
  SetValue(value);
}

bool TVrkValueEdit::HasValidState() const {
  double value;
  return ParseUser(text(), value);
}

// isHidden tells whether the button was switched off, so the answer is also right while the field
// itself is not on screen.
bool TVrkValueEdit::ShowSpin() const { return !FButton->isHidden(); }

void TVrkValueEdit::SetShowSpin(bool show) {
  FButton->setVisible(show);
  FButton->setEnabled(show);
  // Remembered so that the button can return after a read-only or disabled phase.
  FBackupShowSpin = show;
  UpdateLayout();
}

void TVrkValueEdit::SetValid(bool valid) {
  if (valid == FIsValid) return;
  FIsValid = valid;
  UpdateAppearance();
}

void TVrkValueEdit::SetIsNA(bool value) {
  if (value)
    SetSpecialState(TSpecialState::ssNotApplicable);
  else if (FSpecialState == TSpecialState::ssNotApplicable)
    SetSpecialState(TSpecialState::ssNone);
}

void TVrkValueEdit::SetIsVarious(bool value) {
  if (value)
    SetSpecialState(TSpecialState::ssVarious);
  else if (FSpecialState == TSpecialState::ssVarious)
    SetSpecialState(TSpecialState::ssNone);
}

// The texts are written with setText, so changing the state sends no OnValueChanged and FValue
// survives. An unknown state throws before anything is changed.
void TVrkValueEdit::SetSpecialState(TSpecialState state) {
  switch (state) {
    case TSpecialState::ssNotApplicable:
      FSpecialState = state;
      setReadOnly(true);
      setText(Tr("N/A"));
      break;
    case TSpecialState::ssVarious:
      FSpecialState = state;
      setReadOnly(false);
      setText(Tr("<Various>"));
      break;
    case TSpecialState::ssNone: {
      const bool wasSpecial = FSpecialState != TSpecialState::ssNone;
      FSpecialState = state;
      setReadOnly(false);
      // Leaving a special state shows the value the field still holds.
      if (wasSpecial) setText(FormatValue(FValue));
      break;
    }
    default:
      throw ERuntimeError(QString::asprintf("Unexpected special state: %d", static_cast<int>(state)).toStdString());
  }
}

// Turns the typed text into the value. The default text is compared before parsing, since it need
// not be a number.
void TVrkValueEdit::InterpretText() {
  if (FSpecialState == TSpecialState::ssNotApplicable) return;
  if (FHasDefault && text().compare(FDefaultText, Qt::CaseInsensitive) == 0) {
    SetValue(FDefaultValue);
    return;
  }
  // Untouched text is not parsed, because the display holds fewer digits than the value. With four
  // digits, 12345.6 is shown as 12.35E3, and reading that back would change it to 12350.
  if (text().compare(FormatValue(FValue), Qt::CaseInsensitive) == 0) return;
  double value;
  if (ParseUser(text(), value)) {
    SetValue(ApplyRoundoffAndLimits(value));
    return;
  }
  ShowErrorMessage(QString(Tr("\"%1\" is not a valid value")).arg(text()).toStdString(), TranslateUiText("Error"));
  // Setting the old value again also restores its text.
  if (!FKeepIncorrectValueOnPressEnter) SetValue(FValue);
  // Reporting the error can leave the focus elsewhere. A visible field takes it back with the text
  // selected, ready to be retyped.
  if (isVisible()) {
    setFocus();
    selectAll();
  }
}

// Steps from the text as it stands, so a number typed but not yet confirmed counts, and an empty
// field counts as 0. The typed value and the stepped value are set separately, so OnValueChanged
// is sent twice and OnSpin once.
void TVrkValueEdit::Spin(bool up) {
  if (FButton->isHidden() || isReadOnly() || !isEnabled()) return;
  if (!text().isEmpty()) {
    double value;
    if (!ParseUser(text(), value))
      throw EConvertError("'" + text().toStdString() + "' is not a valid floating point value");
    SetValue(value);
  } else {
    SetValue(0);
  }
  if (FIncrementType == TIncrementType::itStep)
    SetValue(up ? FValue + FIncrement : FValue - FIncrement);
  else
    SetValue(up ? FValue * (1 + FIncrement * 0.01) : FValue / (1 + FIncrement * 0.01));
  emit OnSpin();
}

void TVrkValueEdit::SpinUp() { Spin(true); }
void TVrkValueEdit::SpinDown() { Spin(false); }

QString TVrkValueEdit::UserDecimalSeparator() const {
  return QString::fromStdString(UserFormatSettings().DecimalSeparator);
}

bool TVrkValueEdit::IsAllowedChar(QChar c) const {
  if (c.isDigit() || c == '+' || c == '-' || c == 'E' || c == 'e') return true;
  if (c.unicode() < 32) return true;
  return UserDecimalSeparator().contains(c);
}

void TVrkValueEdit::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    InterpretText();
    // The base class does not see this key, so the signal it would send is sent here.
    emit editingFinished();
    event->accept();
    return;
  }
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    // Spin throws on text that is not a number, so such text makes the arrow keys do nothing.
    if (HasValidState()) key == Qt::Key_Up ? SpinUp() : SpinDown();
    event->accept();
    return;
  }
  QString typed = event->text();
  // The separator key of the numeric keypad types the user's separator, whichever of the two
  // characters it carries.
  if ((event->modifiers() & Qt::KeypadModifier) && (key == Qt::Key_Period || key == Qt::Key_Comma) &&
      UserDecimalSeparator() != ".")
    typed = UserDecimalSeparator();
  // Keys without a single printable character, such as Left or Home, keep their normal line-edit
  // behaviour.
  if (typed.size() != 1 || typed[0].unicode() < 32) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QChar c = typed[0];
  if (!IsAllowedChar(c)) {
    // An ignored key event goes on to the parent widget, where it can still have a meaning.
    event->ignore();
    return;
  }
  // Signs, separators and the exponent letter are not doubled. If the same character stands before
  // the caret, the key is swallowed; if it stands at the caret, the caret steps over it. Upper and
  // lower case count as equal.
  if (QString("+,-.Ee").contains(c)) {
    const QString content = text();
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const auto same = [&](int index) {
      return index >= 0 && index < content.size() && content[index].toUpper() == c.toUpper();
    };
    if (same(caret - 1)) {
      event->accept();
      return;
    }
    if (same(caret)) {
      // With a selection, the step over the character takes it out of the selection and leaves the
      // rest selected.
      const int length = std::max(0, static_cast<int>(selectedText().size()) - 1);
      setSelection(caret + 1, length);
      if (length == 0) setCursorPosition(caret + 1);
      event->accept();
      return;
    }
  }
  insert(QString(c));
  event->accept();
}

void TVrkValueEdit::wheelEvent(QWheelEvent* event) {
  if (isReadOnly()) {
    QLineEdit::wheelEvent(event);
    return;
  }
  // One wheel notch is 120 units, so 240 gives two steps up and -120 one step down.
  const long long steps = Round(event->angleDelta().y() / 120.0);
  for (long long i = 0; i < std::llabs(steps); ++i) steps > 0 ? SpinUp() : SpinDown();
  event->accept();
}

void TVrkValueEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Selecting waits until the focus change has been handled. A mouse click is left out so that it
  // can place the caret.
  if (event->reason() != Qt::MouseFocusReason) QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void TVrkValueEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  InterpretText();
}

void TVrkValueEdit::paintEvent(QPaintEvent* event) {
  // The default number of digits can change without a call to this field, so each paint compares
  // it with the last one used and writes the text anew if they differ. Default and special texts
  // are kept.
  if (SolvedPrecision() != FLastPaintPrecision && FSpecialState == TSpecialState::ssNone) {
    FLastPaintPrecision = SolvedPrecision();
    if (!(FHasDefault && text() == FDefaultText)) setText(FormatValue(FValue));
  }
  QLineEdit::paintEvent(event);
}

void TVrkValueEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  UpdateLayout();
}

void TVrkValueEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  // Qt also sends these events when a parent is disabled, so the look follows in that case too.
  if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange) UpdateAppearance();
}

void TVrkValueEdit::UpdateLayout() {
  const int buttonWidth = FButton->width();
  FButton->setGeometry(width() - buttonWidth - 3, 0, buttonWidth, std::max(0, height() - 3));
  // The right margin keeps the text from running under the button. isVisibleTo also gives the
  // right answer before the window is shown.
  setTextMargins(0, 0, FButton->isVisibleTo(this) ? buttonWidth + 2 : 2, 0);
}

void TVrkValueEdit::UpdateAppearance() {
  // Changing palette, font and visibility sends further events, and the flag stops these from
  // starting the update again.
  if (FUpdatingAppearance) return;
  FUpdatingAppearance = true;
  QPalette p = FBackUpPalette;
  QFont f = FBackUpFont;
  if (isReadOnly() || !isEnabled()) {
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    // FBackupShowSpin is left as it is, so the button returns when the field can be edited again.
    FButton->setVisible(false);
  } else {
    FButton->setVisible(FBackupShowSpin);
    if (!FIsValid) {
      p.setColor(QPalette::Text, Qt::red);
      f.setBold(true);
    }
  }
  setPalette(p);
  setFont(f);
  UpdateLayout();
  FUpdatingAppearance = false;
}

// Takes the present palette and font as the new normal look. Limits that are both zero become real
// ones of plus and minus 1e12, so from here on values beyond them are clamped.
void TVrkValueEdit::Loaded() {
  if (FPrecision == 0) FFloatFormat = TFloatFormat::ffExponent;
  FBackUpPalette = palette();
  FBackUpFont = font();
  UpdateAppearance();
  if (FMinValue == 0 && FMaxValue == 0) {
    FMinValue = -kDefaultLimit;
    FMaxValue = kDefaultLimit;
  }
}

}  // namespace vrk::runtime::gui
