#pragma once
// The Qt side of the runtime's window and clipboard services. A window
// handle is the address of a top-level QWidget.

#include "runtime/system_services.h"

class QWidget;

namespace vrk::runtime::gui {

TWindowHandle WindowHandleOf(QWidget* window);
QWidget* WidgetOfHandle(TWindowHandle window);

class TQtWindowServices : public IWindowServices {
 public:
  void BringWindowToFront(TWindowHandle window) override;
  // The class name is the widget's class (its meta-object name, or its
  // object name); an empty class name or title matches any.
  TWindowHandle FindTopLevelWindow(std::string_view className, std::string_view title) override;
  void FlashTaskbarButton(TWindowHandle window, TFlashMode mode, int count, int intervalMs) override;
};

class TQtClipboard : public IClipboard {
 public:
  std::string GetText() override;
  void SetText(std::string_view text) override;
  void SetImage(const TClipboardImage& image) override;
};

// Installs process-wide Qt window and clipboard services (kept until the
// process ends). Call after the QApplication exists.
void InstallQtSystemServices();

}  // namespace vrk::runtime::gui
