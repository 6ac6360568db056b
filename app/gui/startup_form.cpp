#include "app/gui/startup_form.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <cmath>

#include "objectmodel/gui/choose_language.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/format.h"
#include "runtime/gui/translate_component.h"
#include "runtime/rounding.h"
#include "runtime/system_services.h"
#include "runtime/translation.h"

namespace vrk::app {

using runtime::gui::Tr;
namespace {

enum TIconIndex { imgNew, imgOpen, imgRecover, imgRecentlyUsed };

// The page's own 32 x 32 pictures: a sheet with a plus, a folder, a
// lifebuoy and a clock.
QPixmap Icon(int index) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor blue(0, 150, 215);
  switch (index) {
    case imgNew: {
      painter.setPen(QPen(QColor(90, 90, 90), 1.5));
      painter.setBrush(Qt::white);
      painter.drawPolygon(QPolygonF({QPointF(7, 3), QPointF(20, 3), QPointF(26, 9), QPointF(26, 29), QPointF(7, 29)}));
      painter.setPen(QPen(blue, 3.5, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(22, 18), QPointF(22, 28));
      painter.drawLine(QPointF(17, 23), QPointF(27, 23));
      break;
    }
    case imgOpen:
      painter.setPen(QPen(QColor(170, 120, 20), 1.5));
      painter.setBrush(QColor(250, 200, 80));
      painter.drawRoundedRect(QRectF(3, 7, 26, 20), 2, 2);
      painter.setBrush(QColor(255, 220, 120));
      painter.drawPolygon(QPolygonF({QPointF(3, 27), QPointF(8, 13), QPointF(31, 13), QPointF(27, 27)}));
      break;
    case imgRecover:
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(220, 50, 40));
      painter.drawEllipse(QRectF(3, 3, 26, 26));
      painter.setBrush(Qt::white);
      painter.drawEllipse(QRectF(10, 10, 12, 12));
      for (int i = 0; i < 4; ++i) {
        painter.save();
        painter.translate(16, 16);
        painter.rotate(45 + 90 * i);
        painter.drawRect(QRectF(-3, -13, 6, 6));
        painter.restore();
      }
      break;
    default:
      painter.setPen(QPen(blue, 2));
      painter.setBrush(Qt::white);
      painter.drawEllipse(QRectF(3, 3, 26, 26));
      painter.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(16, 16), QPointF(16, 8));
      painter.drawLine(QPointF(16, 16), QPointF(22, 19));
      break;
  }
  return pixmap;
}

QPixmap DefaultBanner() {
  QPixmap banner(550, 191);
  QPainter painter(&banner);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 191);
  sky.setColorAt(0, QColor(0, 120, 190));
  sky.setColorAt(1, QColor(0, 174, 239));
  painter.fillRect(banner.rect(), sky);
  QPainterPath ground;
  ground.moveTo(0, 150);
  ground.cubicTo(150, 120, 350, 175, 550, 140);
  ground.lineTo(550, 191);
  ground.lineTo(0, 191);
  painter.fillPath(ground, QColor(120, 90, 60));
  QFont font("DejaVu Sans");
  font.setPixelSize(40);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(24, 30, 500, 60), Qt::AlignLeft | Qt::AlignVCenter, "Gorvan");
  return banner;
}

// The outline drawn over an item while the mouse is on it.
class THighlight : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QColor(1, 174, 242));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

// --- Item -----------------------------------------------------------------------------

TfrStartupGroupItem::TfrStartupGroupItem(QWidget* owner, const QString& caption, const QString& extraInfo,
                                         const QPixmap& image, TClickHandler clickHandler)
    : TfrVrkFrame(owner), FClickHandler(std::move(clickHandler)) {
  resize(320, kDesignHeight);
  imgIcon = new QLabel(this);
  imgIcon->setGeometry(3, 3, 32, 32);
  imgIcon->setAlignment(Qt::AlignCenter);
  lbCaption = new QLabel(caption, this);
  QFont captionFont = lbCaption->font();
  const double points = captionFont.pointSizeF() > 0 ? captionFont.pointSizeF() : 8;
  captionFont.setPointSize(static_cast<int>(runtime::Round(points * 1.5)));
  lbCaption->setFont(captionFont);
  lbCaption->adjustSize();
  lbCaption->move(41, 3);
  lbExtraInfo = new QLabel(extraInfo, this);
  lbExtraInfo->setWordWrap(true);
  lbExtraInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbExtraInfo->setGeometry(41, 24, 272, 28);
  if (extraInfo.isEmpty()) {
    lbCaption->move(41, imgIcon->y() + imgIcon->height() / 2 - lbCaption->height() / 2);
    lbExtraInfo->hide();
    resize(width(), imgIcon->y() * 2 + imgIcon->height());
  }
  if (!image.isNull()) imgIcon->setPixmap(image);
  shpHighlight = new THighlight(this);
  shpHighlight->setGeometry(rect());
  shpHighlight->hide();
  shpHighlight->installEventFilter(this);
  setCursor(Qt::PointingHandCursor);
}

void TfrStartupGroupItem::resizeEvent(QResizeEvent*) {
  shpHighlight->setGeometry(rect());
  lbExtraInfo->setGeometry(41, 24, std::max(0, width() - 41 - 7), std::max(0, height() - 24 - 6));
}

void TfrStartupGroupItem::FrameClick() {
  if (FClickHandler) FClickHandler();
}

void TfrStartupGroupItem::enterEvent(QEnterEvent* event) {
  shpHighlight->show();
  shpHighlight->raise();
  FMouseDown = false;
  TfrVrkFrame::enterEvent(event);
}

void TfrStartupGroupItem::leaveEvent(QEvent* event) {
  shpHighlight->hide();
  FMouseDown = false;
  TfrVrkFrame::leaveEvent(event);
}

void TfrStartupGroupItem::mouseReleaseEvent(QMouseEvent* event) {
  // Without the highlight over it, the frame and its labels take the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) FrameClick();
}

bool TfrStartupGroupItem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == shpHighlight) {
    if (event->type() == QEvent::MouseButtonPress) {
      FMouseDown = true;
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // A press that began elsewhere, or a leave in between, is no click.
      if (FMouseDown && shpHighlight->rect().contains(mouse->position().toPoint())) {
        FMouseDown = false;
        FrameClick();
      }
      return true;
    }
  }
  return TfrVrkFrame::eventFilter(watched, event);
}

// --- Group ----------------------------------------------------------------------------

TfrStartupGroup::TfrStartupGroup(const QString& caption, QWidget* parent) : TfrVrkFrame(parent), FCaption(caption) {
  pbHeader = new QWidget(this);
  pbHeader->setGeometry(0, 0, width(), 21);
  pbHeader->installEventFilter(this);
  FOffset = pbHeader->y() + pbHeader->height() + 4;
  resize(width(), FOffset);
}

TfrStartupGroupItem* TfrStartupGroup::AddItem(const QString& caption, const QString& extraInfo, const QPixmap& image,
                                              TClickHandler clickHandler) {
  auto* item = new TfrStartupGroupItem(this, caption, extraInfo, image, std::move(clickHandler));
  item->move(0, FOffset);
  FOffset += item->height();
  item->setObjectName(QString("Frame%1").arg(FCounter++));
  item->resize(width(), item->height());
  item->setFont(font());
  resize(width(), item->y() + item->height());
  FItems.push_back(item);
  return item;
}

void TfrStartupGroup::resizeEvent(QResizeEvent*) {
  pbHeader->resize(width(), pbHeader->height());
  for (TfrStartupGroupItem* item : FItems) item->resize(width(), item->height());
}

bool TfrStartupGroup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pbHeader && event->type() == QEvent::Paint) {
    pbHeaderPaint();
    return true;
  }
  return TfrVrkFrame::eventFilter(watched, event);
}

void TfrStartupGroup::pbHeaderPaint() {
  QPainter painter(pbHeader);
  const int w = pbHeader->width();
  const int h = pbHeader->height();
  QLinearGradient line(0, 0, w, 0);
  line.setColorAt(0, QColor(0, 174, 239));
  line.setColorAt(1, Qt::white);
  painter.fillRect(QRectF(0, h - 2, w + 1, 2), line);
  QFont captionFont = font();
  captionFont.setBold(true);
  painter.setFont(captionFont);
  painter.setPen(QColor(116, 118, 120));
  painter.drawText(QRect(0, 0, w, h - 2), Qt::AlignLeft | Qt::AlignVCenter, FCaption);
}

// --- Page ------------------------------------------------------------------------------

TfrmStartup::TfrmStartup(QWidget* owner, const QPixmap& image, TStartupFormConfig& config)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      FConfigRef(config),
      FTerminate([] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); }) {
  setWindowTitle("Quick select");
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  QFont pageFont("DejaVu Sans");
  pageFont.setPointSize(8);
  setFont(pageFont);
  FDragDropFilesHandler = std::make_unique<TDragDropFilesHandler>(this);
  FDragDropFilesHandler->SetOnDropped([this] { DropFiles(FDragDropFilesHandler->DroppedFiles()); });

  imgTopBanner = new QLabel(this);
  const QPixmap banner = image.isNull() ? DefaultBanner() : image;
  imgTopBanner->setPixmap(banner);
  imgTopBanner->setGeometry(0, 0, banner.width(), banner.height());
  shpBottom = new QWidget(this);
  shpBottom->setAutoFillBackground(true);
  QPalette grey = shpBottom->palette();
  grey.setColor(QPalette::Window, QColor(137, 137, 137));
  shpBottom->setPalette(grey);
  shpBottom->setFixedHeight(21);
  lbCopyright = new QLabel(shpBottom);
  lbCopyright->move(6, 3);

  const auto makeAction = [this](const char* name, const QKeySequence& shortcut) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
  };
  actNewProject = makeAction("actNewProject", QKeySequence(Qt::CTRL | Qt::Key_N));
  actRecoverProject = makeAction("actRecoverProject", QKeySequence(Qt::CTRL | Qt::Key_R));
  actOpenProject = makeAction("actOpenProject", QKeySequence(Qt::CTRL | Qt::Key_O));
  actOpenRecentTemplate = makeAction("actOpenRecentTemplate", QKeySequence(Qt::CTRL | Qt::Key_0));
  actClose = makeAction("actClose", QKeySequence(Qt::ALT | Qt::Key_F4));
  actWebsite = makeAction("actWebsite", QKeySequence(Qt::CTRL | Qt::Key_W));
  actSupport = makeAction("actSupport", QKeySequence(Qt::CTRL | Qt::Key_H));
  actResetLanguage = makeAction("actResetLanguage", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_R));
  actStartFromClipboard = makeAction("actStartFromClipboard", QKeySequence(Qt::CTRL | Qt::Key_V));
  actNewProject->setData(imgNew);
  actRecoverProject->setData(imgRecover);
  actOpenProject->setData(imgOpen);
  actOpenRecentTemplate->setData(imgRecentlyUsed);
  connect(actClose, &QAction::triggered, this, [this] { FTerminate(); });
  connect(actWebsite, &QAction::triggered, this, [] { QDesktopServices::openUrl(QUrl(kProductWebSite)); });
  connect(actSupport, &QAction::triggered, this, &TfrmStartup::actSupportExecute);
  connect(actResetLanguage, &QAction::triggered, this,
          [] { objectmodel::gui::TFrmChooseLanguage::ResetLanguage(true); });
  connect(actStartFromClipboard, &QAction::triggered, this, &TfrmStartup::actStartFromClipboardExecute);

  runtime::gui::TranslateComponentTexts(this);
  if (!FConfigRef.AcceptDroppedFiles) FDragDropFilesHandler->DisableDragDrop();
  actResetLanguage->setEnabled(FConfigRef.AllowResetLanguage);
  actStartFromClipboard->setEnabled(FConfigRef.AllowStartFromClipboard);

  const QString appName = QString::fromStdString(FConfigRef.ApplicationName);
  if (FConfigRef.ShowRecover) {
    TfrStartupGroup* group = AddGroup(Tr("Recovery"));
    AddGroupItem(
        group, Tr("Recover crashed project"),
        QString::fromStdString(RecoverItemText(FConfigRef.ApplicationName, FConfigRef.RecoverProjectName)),
        [this] { Choose(smRecover); }, actRecoverProject);
    actRecoverProject->setEnabled(true);
  }
  TfrStartupGroup* simple = AddGroup(Tr("Simple start"));
  if (FConfigRef.ShowNew)
    AddGroupItem(
        simple, Tr("Start a new project"), QString(), [this] { Choose(smNew); }, actNewProject);
  AddGroupItem(
      simple, Tr("Open an existing project"), QString(), [this] { Choose(smOpen); }, actOpenProject);

  if (FConfigRef.RecentProjectsCount() > 0) {
    TfrStartupGroup* recent = AddGroup(Tr("Recent projects"));
    for (int i = 0; i < FConfigRef.RecentProjectsCount(); ++i) {
      auto* action = new QAction(this);
      action->setObjectName(actOpenRecentTemplate->objectName() + QString::number(i));
      action->setData(actOpenRecentTemplate->data());
      action->setShortcutContext(Qt::WindowShortcut);
      if (const int digit = RecentProjectShortcutDigit(i); digit > 0)
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + digit)));
      addAction(action);
      FRecentActions.push_back(action);
      const QString location = QString::fromStdString(FConfigRef.GetRecentProject(i));
      AddGroupItem(
          recent, QFileInfo(location).fileName(),
          QString::fromStdString(
              runtime::Format(runtime::TranslateUiText("Continue working on \"%s\""), {location.toStdString()})),
          [this, i] {
            FConfigRef.SelectedRecentProject = i;
            Choose(smOpenRecent);
          },
          action);
    }
  }
  SizeForm();
  QPalette light = lbCopyright->palette();
  light.setColor(QPalette::WindowText, Qt::white);
  lbCopyright->setPalette(light);
  lbCopyright->setText(QString::fromStdString(FConfigRef.Copyright));
  lbCopyright->adjustSize();
}

TfrmStartup::~TfrmStartup() {
  FGroups.clear();
  FDragDropFilesHandler.reset();
}

TfrStartupGroup* TfrmStartup::AddGroup(const QString& caption) {
  auto group = std::make_unique<TfrStartupGroup>(caption, this);
  const int top = FGroups.empty() ? imgTopBanner->y() + imgTopBanner->height() + 6
                                  : FGroups.back()->y() + FGroups.back()->height() + 6;
  group->setGeometry(6, top, StartupClientWidth(imgTopBanner->width()) - 12, group->height());
  FGroups.push_back(std::move(group));
  return FGroups.back().get();
}

void TfrmStartup::AddGroupItem(TfrStartupGroup* group, const QString& caption, const QString& extraInfo,
                               TClickHandler handler, QAction* action) {
  group->AddItem(caption, extraInfo, Icon(action->data().toInt()), handler);
  FClickHandlers.push_back(std::move(handler));
  action->setProperty("Tag", static_cast<int>(FClickHandlers.size()) - 1);
  // Clicking the item and pressing the action's shortcut run one handler.
  connect(action, &QAction::triggered, this, [this, action] { ExecuteClickHandler(action); });
}

void TfrmStartup::ExecuteClickHandler(QAction* action) {
  const int tag = action->property("Tag").toInt();
  if (tag >= 0 && tag < static_cast<int>(FClickHandlers.size())) FClickHandlers[static_cast<std::size_t>(tag)]();
}

void TfrmStartup::Choose(TStartupMode mode) {
  FConfigRef.SelectedMode = mode;
  done(mrOk);
}

void TfrmStartup::SizeForm() {
  const int clientWidth = StartupClientWidth(imgTopBanner->width());
  const TfrStartupGroup* last = FGroups.back().get();
  const int clientHeight = last->y() + last->height() + 6 + shpBottom->height();
  setFixedSize(clientWidth, clientHeight);
  for (const auto& group : FGroups) group->resize(clientWidth - 12, group->height());
  shpBottom->setGeometry(0, clientHeight - shpBottom->height(), clientWidth, shpBottom->height());
  if (parentWidget() != nullptr) move(parentWidget()->geometry().center() - QPoint(clientWidth / 2, clientHeight / 2));
}

TfrStartupGroup* TfrmStartup::FindGroup(const QString& caption) const {
  for (const auto& group : FGroups)
    if (group->Caption() == caption) return group.get();
  return nullptr;
}

int TfrmStartup::ShowModal() {
  if (FConfigRef.ShowNew && objectmodel::HiddenSettingEnabled("SPLASH_DEFAULT_NEW_PROJECT")) {
    FConfigRef.SelectedMode = smNew;
    return mrOk;
  }
  return exec() == mrOk ? mrOk : mrCancel;
}

void TfrmStartup::StartNewProjectAutomation() {
  actNewProject->trigger();
  FConfigRef.SelectedMode = smNewAutomation;
}

void TfrmStartup::DropFiles(const std::vector<std::string>& files) {
  if (CollectDroppedFiles(FConfigRef, files)) Choose(smDragDropFiles);
}

void TfrmStartup::actStartFromClipboardExecute() {
  if (!actStartFromClipboard->isEnabled()) return;
  if (!runtime::GetClipboardText().empty()) Choose(smStartFromClipboard);
}

void TfrmStartup::actSupportExecute() {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(SupportMailto(kSupportEmail, FConfigRef.ApplicationName))));
}

void TfrmStartup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape closes the page only where the caller allows it.
    if (FConfigRef.ShouldCloseOnEscape) done(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmStartup::done(int result) {
  QDialog::done(result);
  // Escape, the close button and Alt+F4 end here without a choice.
  if (FConfigRef.ShouldTerminateOnClose && result != mrOk) FTerminate();
}

}  // namespace vrk::app
