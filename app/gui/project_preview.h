#pragma once
// TFrmProjectPreview: the preview pane of the open dialog. It shows the
// stored picture of a project or of one of its phases, scaled to fit and
// centred, with a caption at its top left; without a picture the panel's
// text says why.

#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "objectmodel/graphic.h"

namespace vrk::app {

// A picture scaled proportionally and centred in the widget.
class TPreviewImage : public QWidget {
  Q_OBJECT
 public:
  explicit TPreviewImage(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return FPicture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap FPicture;
};

// The pixels of a raster graphic; a null pixmap for none or for a metafile
// (this program draws no vector pictures).
QPixmap GraphicToPixmap(const objectmodel::TGraphic* graphic);

class TFrmProjectPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmProjectPreview(QWidget* parent = nullptr);

  // No picture, the text "Not a Gorvan project file".
  void InitializePreview();
  // Shows a copy of "graphic"; without one (or one that cannot be drawn)
  // the text "No preview available" and no caption.
  void SetPreview(const objectmodel::TGraphic* graphic);
  QString PreviewCaption() const { return LabelPhaseCaption->text(); }
  void SetPreviewCaption(const QString& value) { LabelPhaseCaption->setText(value); }
  // The text shown while no picture is.
  QString PanelCaption() const { return pnlPreview->text(); }
  bool IsPictureShown() const { return PreviewImage->isVisibleTo(this); }
  const objectmodel::TGraphic* LastSetPreview() const { return FLastSetPreview; }

  QLabel* pnlPreview;
  TPreviewImage* PreviewImage;
  QLabel* LabelPhaseCaption;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  const objectmodel::TGraphic* FLastSetPreview = nullptr;
};

}  // namespace vrk::app
