/*
 * Filters a window's events to take over its drag and drop while enabled. Entering drags are
 * accepted by whether they carry URLs; a drop first replaces the file list and then runs the
 * callback, which can therefore read the new names.
 */
#include "app/gui/drag_drop_files_handler.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace vrk::app {

TDragDropFilesHandler::TDragDropFilesHandler(QWidget* window) : FWindow(window) {
  if (FWindow) FWindow->installEventFilter(this);
  EnableDragDrop();
}

TDragDropFilesHandler::~TDragDropFilesHandler() {
  if (FWindow) {
    FWindow->removeEventFilter(this);
    DisableDragDrop();
  }
}

void TDragDropFilesHandler::EnableDragDrop() {
  FEnabled = true;
  if (FWindow) FWindow->setAcceptDrops(true);
}

void TDragDropFilesHandler::DisableDragDrop() {
  FEnabled = false;
  if (FWindow) FWindow->setAcceptDrops(false);
}

void TDragDropFilesHandler::HandleDrop(const QMimeData& data) {
  // Cleared first, so a drop of web links alone leaves an empty list.
  FDroppedFiles.clear();
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) FDroppedFiles.push_back(url.toLocalFile().toStdString());
}

bool TDragDropFilesHandler::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWindow && FEnabled) {
    if (event->type() == QEvent::DragEnter) {
      auto* enter = static_cast<QDragEnterEvent*>(event);
      if (enter->mimeData()->hasUrls()) enter->acceptProposedAction();
      // The event ends here even when the drag is not accepted, so the window's own handler does
      // not see it.
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      HandleDrop(*drop->mimeData());
      drop->acceptProposedAction();
      if (FOnDropped) FOnDropped();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vrk::app
