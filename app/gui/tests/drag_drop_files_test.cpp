// Drops on a window: the names of the last drop, whole and in the order
// the drop lists them.

#include "app/gui/drag_drop_files_handler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace vrk::app {
namespace {

TEST(DragDropFiles, ThreeFilesKeepOrderAndWholeNames) {
  QWidget window;
  window.show();
  TDragDropFilesHandler handler(&window);
  int drops = 0;
  handler.SetOnDropped([&drops] { ++drops; });
  EXPECT_TRUE(window.acceptDrops());

  const std::string longName = "/projects/" + std::string(280, 'n') + "/deep.v2dx";
  ASSERT_GE(longName.size(), 300u);
  const std::vector<std::string> names = {"/projects/b/wall.v2dx", longName, "/projects/a/dam with blank.v2dx"};
  // Qt delivers a drop only after the drag entered and was accepted.
  const auto drop = [&window](QMimeData& data) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
  };
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& name : names) urls << QUrl::fromLocalFile(QString::fromStdString(name));
  data.setUrls(urls);
  drop(data);

  EXPECT_EQ(drops, 1);
  ASSERT_EQ(handler.DroppedFilesCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(handler.GetDroppedFile(i), names[static_cast<std::size_t>(i)]);
  EXPECT_EQ(handler.FirstDroppedFile(), names[2]);

  // The next drop replaces the list; a disabled handler takes none.
  QMimeData single;
  single.setUrls({QUrl::fromLocalFile("/projects/one.v2dx")});
  drop(single);
  EXPECT_EQ(handler.DroppedFilesCount(), 1);
  handler.DisableDragDrop();
  EXPECT_FALSE(window.acceptDrops());
  drop(data);
  EXPECT_EQ(handler.DroppedFilesCount(), 1);
}

}  // namespace
}  // namespace vrk::app
