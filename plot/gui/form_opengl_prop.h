#pragma once
// The stay-on-top tool window "OpenGL properties": render statistics and
// camera values handed to it. One exists per process at most; it is made on
// first use and lives until the program ends.

#include <QWidget>

#include "plot/opengl_display_info.h"

class QTableWidget;

namespace vrk::plot::gui {

class TFormOpenGLProp : public QWidget {
  Q_OBJECT

 public:
  // Creates the window when none exists, then fills it; shows nothing.
  static void UpdateDisplayInfo(const TOpenGLDisplayInfo& info);
  // Creates the window when none exists, then shows it without activating.
  static void ShowDisplayInfo();
  // The window, or null before first use.
  static TFormOpenGLProp* Instance();
  // Drops the window (at program end, and between tests).
  static void FreeInstance();
  // Stores where the window is, for the next time it opens; it opens
  // there, with the size it gives itself.
  ~TFormOpenGLProp() override;

  void FillDisplayInfo(const TOpenGLDisplayInfo& info);
  QTableWidget* ValueListEditor() const { return FValueListEditor; }

 private:
  TFormOpenGLProp();
  QTableWidget* FValueListEditor;
};

}  // namespace vrk::plot::gui
