#pragma once
// TDragDropFilesHandler: lets a window accept files dropped from the
// desktop and collects the local names of the last drop, in the order the
// drop lists them.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QMimeData;

namespace vrk::app {

class TDragDropFilesHandler : public QObject {
  Q_OBJECT
 public:
  // Watches "window" (not owned) and enables drops on it. The owner of the
  // handler frees it before the window goes.
  explicit TDragDropFilesHandler(QWidget* window);
  ~TDragDropFilesHandler() override;

  void EnableDragDrop();
  void DisableDragDrop();
  bool DragDropEnabled() const { return FEnabled; }

  // Reads a drop: the local files it carries replace the list.
  void HandleDrop(const QMimeData& data);
  int DroppedFilesCount() const { return static_cast<int>(FDroppedFiles.size()); }
  const std::string& GetDroppedFile(int i) const { return FDroppedFiles.at(static_cast<std::size_t>(i)); }
  const std::vector<std::string>& DroppedFiles() const { return FDroppedFiles; }
  // The entry with the highest index; empty for an empty list.
  std::string FirstDroppedFile() const { return FDroppedFiles.empty() ? std::string() : FDroppedFiles.back(); }

  // Run after every drop the handler read.
  void SetOnDropped(std::function<void()> handler) { FOnDropped = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> FWindow;
  bool FEnabled = false;
  std::vector<std::string> FDroppedFiles;
  std::function<void()> FOnDropped;
};

}  // namespace vrk::app
