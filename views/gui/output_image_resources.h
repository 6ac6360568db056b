#pragma once
// The program's image lists that the views and the main window use (the
// main menu's and tool bars' pictures, the plot views' menu pictures, the
// mouse-mode tool buttons and the mouse-mode cursor icons) and the
// mouse-mode cursors built
// from them: each cursor is the arrow with the mode's icon below it,
// registered under a fixed number from 401 on (401 pan, 402 rotate, 403 zoom
// rectangle, 408 scan line, 409 distance, 410 point selection, 412 ruler).
// The pictures are drawn by the program itself; each list keeps its image
// count and order. One instance for the whole run, created on first use
// (a QGuiApplication must exist).

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <map>
#include <vector>

class QWidget;

namespace vrk::views {

inline constexpr int kMainMenuImageCount = 69;
inline constexpr int kVisualizationMenuImageCount = 43;
inline constexpr int kManipulationImageCount = 34;
inline constexpr int kManipulatorIconCount = 14;
inline constexpr int kFirstManipulatorCursor = 400;

class TOutputImageResources {
 public:
  static TOutputImageResources& Instance();

  // Pictures of the main menu and the main window's tool bars (also the
  // plot-type buttons), by image index; 20 x 20.
  const std::vector<QPixmap>& MainMenuImages() const { return FMainMenuImages; }
  // Pictures of the plot views' menus (1 image report, 2 table report, 24
  // and 25 the 2D and 3D model view); 20 x 20.
  const std::vector<QPixmap>& VisualizationMenuImages() const { return FVisualizationMenuImages; }
  // The picture of an index of a list; an empty icon outside the list.
  static QIcon Icon(const std::vector<QPixmap>& list, int index);
  // Tool-bar pictures of the mouse modes, by ImageIndex; 20 x 20.
  const std::vector<QPixmap>& ManipulationImages() const { return FManipulationImages; }
  // Cursor icons; image 0 lends only its size to the cursors. 20 x 20.
  const std::vector<QImage>& ManipulatorIcons() const { return FManipulatorIcons; }

  // Registers a cursor 400 + k for every icon k from 1 on and returns the
  // last number handed out; an icon that makes no cursor uses no number.
  int BuildManipulatorCursors(const std::vector<QImage>& icons);
  int BuildManipulatorCursors() { return BuildManipulatorCursors(FManipulatorIcons); }
  int CursorCount() const { return FCursorCount; }
  // Null for a number that was not registered.
  const QCursor* Cursor(int number) const;

  // The cursor picture: the arrow (hot spot at the top-left pixel) and the
  // icon with its top-left corner at (width(null) / 2, height(null)); the
  // picture is width(icon) + width(null) by height(icon) + height(null),
  // transparent elsewhere. An icon without alpha is copied opaque.
  static QImage ComposeCursorImage(const QImage& nullIcon, const QImage& icon);
  static QImage ArrowImage();

 private:
  TOutputImageResources();

  std::vector<QPixmap> FMainMenuImages;
  std::vector<QPixmap> FVisualizationMenuImages;
  std::vector<QPixmap> FManipulationImages;
  std::vector<QImage> FManipulatorIcons;
  std::map<int, QCursor> FCursors;
  int FCursorCount = kFirstManipulatorCursor;
};

// The drawn pictures of the main menu's and the plot views' menus' lists.
std::vector<QPixmap> DrawMainMenuImages();
std::vector<QPixmap> DrawVisualizationMenuImages();

// Shows screen cursor "number" on "widget": 0 the normal arrow, a
// registered mode cursor by its number, anything else the normal arrow.
void ApplyScreenCursor(QWidget& widget, int number);

}  // namespace vrk::views
