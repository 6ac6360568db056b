#include "runtime/gui/qt_system_services.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QWidget>

namespace vrk::runtime::gui {

TWindowHandle WindowHandleOf(QWidget* window) { return reinterpret_cast<TWindowHandle>(window); }

QWidget* WidgetOfHandle(TWindowHandle window) {
  // Only handles of live top-level widgets are honoured.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (WindowHandleOf(widget) == window) return widget;
  return nullptr;
}

void TQtWindowServices::BringWindowToFront(TWindowHandle window) {
  QWidget* widget = WidgetOfHandle(window);
  if (!widget) return;
  if (widget->isMinimized()) widget->showNormal();
  widget->show();
  widget->raise();
  widget->activateWindow();
}

TWindowHandle TQtWindowServices::FindTopLevelWindow(std::string_view className, std::string_view title) {
  const QString wantedClass = QString::fromUtf8(className.data(), static_cast<int>(className.size()));
  const QString wantedTitle = QString::fromUtf8(title.data(), static_cast<int>(title.size()));
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const bool classMatches = wantedClass.isEmpty() || wantedClass == widget->metaObject()->className() ||
                              wantedClass == widget->objectName();
    const bool titleMatches = wantedTitle.isEmpty() || wantedTitle == widget->windowTitle();
    if (classMatches && titleMatches) return WindowHandleOf(widget);
  }
  return 0;
}

void TQtWindowServices::FlashTaskbarButton(TWindowHandle window, TFlashMode mode, int count, int intervalMs) {
  QWidget* widget = WidgetOfHandle(window);
  if (!widget) return;
  switch (mode) {
    case fmFlashCount: QApplication::alert(widget, std::max(1, count) * (intervalMs > 0 ? intervalMs : 530)); break;
    case fmFlashForever:
    case fmFlashUntilOnForeground:
      // The window system ends the alert when the window is activated.
      QApplication::alert(widget, 0);
      break;
    case fmFlashStop: break;
  }
}

std::string TQtClipboard::GetText() { return QGuiApplication::clipboard()->text().toStdString(); }

void TQtClipboard::SetText(std::string_view text) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void TQtClipboard::SetImage(const TClipboardImage& image) {
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4)
    throw ERuntimeError("Cannot copy a picture of " + std::to_string(image.Width) + " x " +
                        std::to_string(image.Height) + " pixels with " + std::to_string(image.Pixels.size()) +
                        " bytes to the clipboard");
  const QImage view(image.Pixels.data(), image.Width, image.Height, image.Width * 4, QImage::Format_RGBA8888);
  QGuiApplication::clipboard()->setImage(view.copy());
}

void InstallQtSystemServices() {
  static TQtWindowServices windows;
  static TQtClipboard clipboard;
  SetWindowServices(&windows);
  SetClipboard(&clipboard);
}

}  // namespace vrk::runtime::gui
