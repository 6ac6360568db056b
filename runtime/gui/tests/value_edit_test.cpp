/*
 * Drives TVrkValueEdit without showing it, by calling its setters and sending key and wheel events
 * straight to it. The tests cover limits and the default value, number formats, spinning, key
 * filtering, the special states, error reporting and painting. The fixture replaces the user's
 * number format for each test and restores it afterwards, because the field reads that format
 * whenever it parses or formats.
 */
#include "runtime/gui/value_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>

#include "runtime/format_settings.h"
#include "runtime/message_box.h"

namespace vrk::runtime::gui {
namespace {

// The field formats with the user's settings; pin them to a dot so the
// expected texts do not depend on the machine's locale.
class ValueEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = UserFormatSettings();
    SetUserFormatSettings(DotFormatSettings());
  }
  void TearDown() override { SetUserFormatSettings(FSaved); }

  // Sends a key press that carries only text and key code 0, so it passes the field's checks for
  // Return and the arrow keys and reaches its character filter.
  static void Type(QWidget& widget, const QString& character) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
    QApplication::sendEvent(&widget, &press);
  }

  TFormatSettings FSaved;
};

TEST_F(ValueEditTest, LimitsAndDefaultValue) {
  TVrkValueEdit edit;
  EXPECT_EQ(edit.MinValue(), -1e12);
  EXPECT_EQ(edit.MaxValue(), 1e12);
  edit.SetValue(5e13);  // no limits: not clamped
  EXPECT_EQ(edit.Value(), 5e13);

  edit.SetMinValue(0);
  edit.SetMaxValue(10);
  // The default of 20 lies above the maximum of 10 on purpose: the default value is exempt from
  // the limits, while 15 is cut to 10.
  edit.SetHasDefault(true);
  edit.SetDefaultValue(20);
  edit.SetDefaultText("Automatic");
  edit.SetValue(20);
  EXPECT_EQ(edit.Value(), 20);
  EXPECT_EQ(edit.text(), QString("Automatic"));
  edit.SetValue(15);
  EXPECT_EQ(edit.Value(), 10);
  EXPECT_EQ(edit.text(), QString("10.00"));
}

TEST_F(ValueEditTest, DisplayForms) {
  TVrkValueEdit edit;
  struct Case {
    int Precision;
    TFloatFormat Format;
    double Value;
    const char* Text;
  };
  // Precision 0 rounds ties to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Precision -1
  // takes the default number of significant digits. In exponent form, 0.05 keeps a mantissa below
  // 1, and an exponent of zero is left out.
  const Case cases[] = {
      {0, TFloatFormat::ffGeneral, 2.5, "2"},
      {0, TFloatFormat::ffGeneral, 3.5, "4"},
      {-1, TFloatFormat::ffGeneral, 12345.6, "12.35E3"},
      {4, TFloatFormat::ffExponent, 123.456, "1.235E02"},
      {4, TFloatFormat::ffExponent, 0.05, "0.500E-01"},
      {4, TFloatFormat::ffExponent, 1.5, "1.500"},
  };
  for (const Case& c : cases) {
    edit.SetPrecision(c.Precision);
    edit.SetFormat(c.Format);
    // The value is set last, so the text is checked after both display settings are in place.
    edit.SetValue(c.Value);
    EXPECT_EQ(edit.text().toStdString(), c.Text) << c.Value;
  }
}

TEST_F(ValueEditTest, PercentageSpinAndWheelSteps) {
  TVrkValueEdit edit;
  edit.SetIncrementalType(TIncrementType::itPercentage);
  edit.SetIncrement(10);
  edit.SetValue(100);
  int spins = 0;
  QObject::connect(&edit, &TVrkValueEdit::OnSpin, [&] { ++spins; });
  edit.SpinUp();
  EXPECT_EQ(edit.text(), QString("110.0"));
  // A percentage step down divides by 1.1 instead of taking 10 % off, so it undoes the step up
  // exactly: 100, 110, 100.
  edit.SpinDown();
  EXPECT_EQ(edit.text(), QString("100.0"));

  edit.SetIncrementalType(TIncrementType::itStep);
  edit.SetIncrement(1);
  // A wheel notch counts as 120 units, so 240 means two steps of 1, from 100 to 102.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&edit, &wheel);
  EXPECT_DOUBLE_EQ(edit.Value(), 102);
  // Two direct spins and two wheel steps each give one signal.
  EXPECT_EQ(spins, 4);
}

TEST_F(ValueEditTest, KeyFilteringDropsDoublesAndStepsOverSameCharacter) {
  TVrkValueEdit edit;
  edit.setText("-");
  edit.setCursorPosition(1);
  // The second minus is dropped because the character before the caret is already one.
  Type(edit, "-");
  EXPECT_EQ(edit.text(), QString("-"));
  Type(edit, "a");
  EXPECT_EQ(edit.text(), QString("-"));
  Type(edit, "5");
  EXPECT_EQ(edit.text(), QString("-5"));

  edit.setText("1.5");
  edit.setCursorPosition(1);
  // The caret stands before the dot, so typing a dot moves over it and leaves the text alone.
  Type(edit, ".");
  EXPECT_EQ(edit.text(), QString("1.5"));
  EXPECT_EQ(edit.cursorPosition(), 2);
}

TEST_F(ValueEditTest, SpecialStatesAndNotifications) {
  TVrkValueEdit edit;
  int changes = 0;
  QObject::connect(&edit, &TVrkValueEdit::OnValueChanged, [&] { ++changes; });
  edit.SetValue(3);
  edit.SetValue(3);
  EXPECT_EQ(changes, 2);  // also when nothing changed

  edit.SetIsNA(true);
  EXPECT_TRUE(edit.isReadOnly());
  EXPECT_EQ(edit.text(), QString("N/A"));
  EXPECT_FALSE(edit.ShowSpin());
  // While the field is not applicable, a new value is ignored and no signal is sent; the 3 stays
  // stored.
  edit.SetValue(7);
  EXPECT_EQ(edit.Value(), 3);
  EXPECT_EQ(changes, 2);

  edit.SetIsNA(false);
  edit.SetIsVarious(true);
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_EQ(edit.text(), QString("<Various>"));
  // Here a new value ends the special state by itself.
  edit.SetValue(7);
  EXPECT_FALSE(edit.IsVarious());
  EXPECT_THROW(edit.SetSpecialState(static_cast<TSpecialState>(9)), ERuntimeError);
}

TEST_F(ValueEditTest, TextThatDoesNotParseIsReportedAndRestored) {
  // The recorder collects the message boxes, so the test can read them without anyone closing a
  // window.
  TMessageBoxRecorder boxes;
  TVrkValueEdit edit;
  edit.SetValue(2.5);
  edit.setText("2,5x");
  edit.InterpretText();
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "\"2,5x\" is not a valid value");
  EXPECT_EQ(boxes.Entries()[0].Caption, "Error");
  // The rejected text gives way to the last good value, shown with four significant digits.
  EXPECT_EQ(edit.text(), QString("2.500"));

  // With this option the wrong text stays for correction, but the stored value remains 2.5.
  edit.SetKeepIncorrectValueOnPressEnter(true);
  edit.setText("abc");
  edit.InterpretText();
  EXPECT_EQ(edit.text(), QString("abc"));
  EXPECT_EQ(edit.Value(), 2.5);

  edit.setText("7.25");
  edit.InterpretText();
  EXPECT_EQ(edit.Value(), 7.25);
}

TEST_F(ValueEditTest, RendersOffscreen) {
  TVrkValueEdit edit;
  edit.resize(120, 24);
  edit.SetValue(1234.5);
  QImage image(edit.size(), QImage::Format_ARGB32);
  // Starting from full transparency, a pixel with non-zero alpha proves that the field has painted
  // something.
  image.fill(Qt::transparent);
  edit.render(&image);
  EXPECT_EQ(image.size(), QSize(120, 24));
  bool painted = false;
  for (int y = 0; y < image.height() && !painted; ++y)
    for (int x = 0; x < image.width() && !painted; ++x) painted = qAlpha(image.pixel(x, y)) != 0;
  EXPECT_TRUE(painted);
  image.save("value_edit.png");
}

}  // namespace
}  // namespace vrk::runtime::gui
