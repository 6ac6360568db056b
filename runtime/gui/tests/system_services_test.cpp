/*
 * Checks the Qt clipboard and window services through the free functions that use the installed
 * service. Each test installs a local object and sets the pointer back to null at its end, before
 * that object is destroyed, so that later tests do not reach a dead one.
 */
#include "runtime/gui/qt_system_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QWidget>

namespace vrk::runtime::gui {
namespace {

TEST(QtSystemServicesTest, ClipboardTextAndPictureGoThroughQt) {
  TQtClipboard clipboard;
  SetClipboard(&clipboard);
  SetClipboardText("Umax = 1.235E-3 m");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("Umax = 1.235E-3 m"));
  EXPECT_EQ(GetClipboardText(), "Umax = 1.235E-3 m");

  // Four bytes per pixel, red first and alpha last, so 2 x 1 pixels take 8 bytes.
  TClipboardImage picture{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  SetClipboardWithAssign(picture);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(2, 1));
  EXPECT_EQ(QColor(copied.pixel(0, 0)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(copied.pixel(1, 0)), QColor(0, 0, 255));

  // A picture of 3 x 3 pixels needs 36 bytes; 3 bytes must be refused.
  EXPECT_THROW(clipboard.SetImage(TClipboardImage{3, 3, {1, 2, 3}}), ERuntimeError);
  SetClipboard(nullptr);
}

TEST(QtSystemServicesTest, WindowsAreFoundByClassAndTitle) {
  TQtWindowServices services;
  SetWindowServices(&services);
  QWidget window;
  window.setObjectName("TfrmMain");
  window.setWindowTitle("Results");
  window.show();
  // Spaces around the class are ignored. It matches the object name here and the Qt class name in
  // the next check, where the empty title accepts a window titled "Results".
  EXPECT_EQ(FindWindowByClassAndTitle(" TfrmMain ", "Results"), WindowHandleOf(&window));
  EXPECT_EQ(FindWindowByClassAndTitle("QWidget", ""), WindowHandleOf(&window));
  EXPECT_EQ(FindWindowByClassAndTitle("TfrmOther", "Results"), 0u);
  window.showMinimized();
  BringWindowToFront(WindowHandleOf(&window));
  EXPECT_FALSE(window.isMinimized());
  SetWindowServices(nullptr);
}

}  // namespace
}  // namespace vrk::runtime::gui
