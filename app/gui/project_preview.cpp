#include "app/gui/project_preview.h"

#include <QImage>
#include <QPainter>

#include "runtime/translation.h"

namespace vrk::app {

void TPreviewImage::SetPicture(const QPixmap& picture) {
  FPicture = picture;
  update();
}

void TPreviewImage::paintEvent(QPaintEvent*) {
  if (FPicture.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QSize size = FPicture.size();
  size.scale(this->size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.drawPixmap(target, FPicture);
}

QPixmap GraphicToPixmap(const objectmodel::TGraphic* graphic) {
  const auto* raster = dynamic_cast<const objectmodel::TRasterGraphic*>(graphic);
  if (raster == nullptr || raster->IsEmpty()) return {};
  const objectmodel::TRasterImage& image = raster->Image();
  const QImage view(image.Rgba.data(), image.Width, image.Height, image.Width * 4, QImage::Format_RGBA8888);
  return QPixmap::fromImage(view.copy());
}

TFrmProjectPreview::TFrmProjectPreview(QWidget* parent) : QWidget(parent) {
  resize(384, 162);
  pnlPreview = new QLabel(QString::fromStdString(runtime::TranslateUiText("No preview available")), this);
  pnlPreview->setAlignment(Qt::AlignCenter);
  pnlPreview->setFrameShape(QFrame::Panel);
  pnlPreview->setFrameShadow(QFrame::Sunken);
  pnlPreview->setAutoFillBackground(true);
  pnlPreview->setBackgroundRole(QPalette::Base);
  PreviewImage = new TPreviewImage(pnlPreview);
  PreviewImage->hide();
  LabelPhaseCaption = new QLabel(pnlPreview);
  LabelPhaseCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  LabelPhaseCaption->clear();
}

void TFrmProjectPreview::resizeEvent(QResizeEvent*) {
  pnlPreview->setGeometry(rect());
  PreviewImage->setGeometry(pnlPreview->contentsRect());
  LabelPhaseCaption->setGeometry(8, 0, std::max(0, width() - 16), 28);
}

void TFrmProjectPreview::InitializePreview() {
  SetPreview(nullptr);
  pnlPreview->setText(QString::fromStdString(runtime::TranslateUiText("Not a Gorvan project file")));
  PreviewImage->hide();
}

void TFrmProjectPreview::SetPreview(const objectmodel::TGraphic* graphic) {
  const QPixmap picture = GraphicToPixmap(graphic);
  PreviewImage->SetPicture(picture);
  PreviewImage->setVisible(!picture.isNull());
  if (picture.isNull()) {
    pnlPreview->setText(QString::fromStdString(runtime::TranslateUiText("No preview available")));
    LabelPhaseCaption->clear();
  } else {
    pnlPreview->setText(QString());
  }
  FLastSetPreview = graphic;
}

}  // namespace vrk::app
