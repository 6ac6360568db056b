// The start page as a user meets it: groups and items, shortcuts, Escape,
// drops, automation and the hidden toggle that skips it.

#include "app/gui/startup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "objectmodel/hidden_toggles.h"
#include "runtime/system_services.h"

namespace vrk::app {
namespace {

// Drives the start page with hand-made Qt events, triggered actions and direct calls, then checks
// what the user's choice left behind. The page writes that choice into the TStartupFormConfig it
// was built on, so each test declares the config before its TPage and reads it afterwards. TPage
// puts a counter in place of ending the program, which lets a test close the page and go on.
// Events go through sendEvent, which returns once they are handled, so the checks can follow
// directly.
struct TPage {
  explicit TPage(TStartupFormConfig& config, const QPixmap& banner = QPixmap()) : Form(nullptr, banner, config) {
    // The callback keeps a pointer to this TPage, so the object must stay at the address where it
    // was built.
    Form.SetTerminateApplication([this] { ++Terminated; });
  }
  TfrmStartup Form;
  int Terminated = 0;
};

// "point" is in the widget's own coordinates. The buttons still held after a release are none,
// hence Qt::NoButton there, while the button that caused the event stays the left one.
void SendMouse(QWidget* widget, QEvent::Type type, QPointF point) {
  QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void Hover(QWidget* widget, bool enter) {
  if (enter) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &event);
  } else {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
  }
}

TEST(StartupForm, GroupsItemsAndWidth) {
  TStartupFormConfig plain;
  TPage page(plain, QPixmap(300, 100));
  EXPECT_EQ(page.Form.FindGroup("Recovery"), nullptr);
  EXPECT_EQ(page.Form.FindGroup("Recent projects"), nullptr);
  TfrStartupGroup* simple = page.Form.FindGroup("Simple start");
  ASSERT_NE(simple, nullptr);
  ASSERT_EQ(simple->Items().size(), 2u);
  EXPECT_EQ(simple->Items()[0]->height(), 38);
  EXPECT_EQ(page.Form.width(), 480);
  // The page ends below its last group.
  EXPECT_EQ(page.Form.height(), simple->y() + simple->height() + 6 + 21);
  // The banner is 100 pixels high and the first group starts 6 below it, at 106.
  EXPECT_EQ(simple->y(), 100 + 6);

  TStartupFormConfig full;
  full.ShowRecover = true;
  full.ShowNew = false;
  full.ApplicationName = "GORVAN 2D";
  full.Copyright = "Copyright Gorvan";
  full.AddRecentProject("/projects/dam.v2dx");
  TPage fullPage(full);
  EXPECT_EQ(fullPage.Form.width(), 550);
  ASSERT_NE(fullPage.Form.FindGroup("Recovery"), nullptr);
  // With ShowNew off the group keeps one item of the two seen on the plain page.
  EXPECT_EQ(fullPage.Form.FindGroup("Simple start")->Items().size(), 1u);
  TfrStartupGroup* recent = fullPage.Form.FindGroup("Recent projects");
  ASSERT_NE(recent, nullptr);
  TfrStartupGroupItem* item = recent->Items()[0];
  EXPECT_EQ(item->height(), 58);
  EXPECT_EQ(item->lbCaption->font().pointSize(), 12);  // 1.5 x the page's 8 points
  EXPECT_EQ(item->lbCaption->text(), "dam.v2dx");
  EXPECT_EQ(item->lbExtraInfo->text(), "Continue working on \"/projects/dam.v2dx\"");
  EXPECT_EQ(fullPage.Form.FindGroup("Recovery")->Items()[0]->lbExtraInfo->text().toStdString(),
            RecoverItemText("GORVAN 2D", ""));
  fullPage.Form.show();
  fullPage.Form.grab().save(QString(::testing::TempDir().c_str()) + "start_page.png");
}

TEST(StartupForm, OnlyTheFirstNineRecentProjectsGetShortcuts) {
  TStartupFormConfig config;
  // Ten projects, project0 to project9: one more than the digits 1 to 9 can serve.
  for (int i = 0; i < 10; ++i) config.AddRecentProject("/p/project" + std::to_string(i) + ".v2dx");
  TPage page(config);
  EXPECT_EQ(page.Form.FindGroup("Recent projects")->Items().size(), 10u);
  ASSERT_EQ(page.Form.RecentActions().size(), 10u);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(page.Form.RecentActions()[i]->shortcut(), QKeySequence(QString("Ctrl+%1").arg(i + 1))) << i;
  EXPECT_TRUE(page.Form.RecentActions()[9]->shortcut().isEmpty());
  // Object names count from 0 but shortcuts from 1: the action ending in 3 answers to Ctrl+4.
  EXPECT_EQ(page.Form.RecentActions()[3]->objectName(), "actOpenRecentTemplate3");

  page.Form.show();
  page.Form.RecentActions()[9]->trigger();  // the same handler as a click on the item
  EXPECT_EQ(config.SelectedMode, smOpenRecent);
  // The choice is stored as an index from 0, so 9 is the tenth project, the one without a
  // shortcut.
  EXPECT_EQ(config.SelectedRecentProject, 9);
  EXPECT_EQ(page.Form.result(), TfrmStartup::mrOk);
  EXPECT_EQ(page.Terminated, 0);
}

TEST(StartupForm, EscapeClosesOnlyWhenAllowed) {
  // Each pass builds its own config and page, so the termination count starts again at 0.
  for (bool allowed : {false, true}) {
    TStartupFormConfig config;
    config.ShouldCloseOnEscape = allowed;
    TPage page(config);
    page.Form.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&page.Form, &escape);
    EXPECT_EQ(page.Form.isVisible(), !allowed) << allowed;
    EXPECT_EQ(page.Terminated, allowed ? 1 : 0);  // closing without a choice ends the program
    EXPECT_EQ(config.SelectedMode, smNone);
  }
  // With termination switched off, Escape still closes the page, and the caller learns of it from
  // mrCancel alone.
  TStartupFormConfig staying;
  staying.ShouldCloseOnEscape = true;
  staying.ShouldTerminateOnClose = false;
  TPage page(staying);
  page.Form.show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&page.Form, &escape);
  EXPECT_FALSE(page.Form.isVisible());
  EXPECT_EQ(page.Form.result(), TfrmStartup::mrCancel);
  EXPECT_EQ(page.Terminated, 0);
}

TEST(StartupForm, DropsPassTheFilter) {
  TStartupFormConfig config;
  config.OnBeforeAcceptDroppedFile = [](const std::string& name) { return name.ends_with(".v2dx"); };
  TPage page(config);
  page.Form.show();
  // Both events point at "data", which therefore has to live until the second is handled. Qt
  // passes a drop to the widget that accepted the drag, so the enter event must come first.
  const auto drop = [&page](const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page.Form, &enter);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page.Form, &event);
  };
  drop({"/p/readme.txt"});
  EXPECT_TRUE(page.Form.isVisible());
  EXPECT_EQ(config.SelectedMode, smNone);
  // A mixed drop is not refused as a whole: a.txt is filtered out and the other two keep their
  // order, which puts wall.v2dx at index 1.
  drop({"/p/a.txt", "/p/dam.v2dx", "/p/wall.v2dx"});
  EXPECT_EQ(config.SelectedMode, smDragDropFiles);
  ASSERT_EQ(config.DroppedFilesCount(), 2);
  EXPECT_EQ(config.GetDroppedFile(1), "/p/wall.v2dx");
  EXPECT_FALSE(page.Form.isVisible());

  TStartupFormConfig refusing;
  refusing.AcceptDroppedFiles = false;
  TPage closed(refusing);
  EXPECT_FALSE(closed.Form.acceptDrops());
}

TEST(StartupForm, ToggleSkipsThePageAndAutomationStartsNew) {
  // The setting is shared by the whole program, not held by the config, so it must be cleared
  // again before the pages below are tried.
  objectmodel::SetHiddenSetting("SPLASH_DEFAULT_NEW_PROJECT", true);
  TStartupFormConfig config;
  {
    TPage page(config);
    // The toggle makes ShowModal return without a user; otherwise the test would wait here for an
    // answer.
    EXPECT_EQ(page.Form.ShowModal(), TfrmStartup::mrOk);
    EXPECT_FALSE(page.Form.isVisible());
    EXPECT_EQ(config.SelectedMode, smNew);
  }
  // The checks above are EXPECTs, which do not leave the test on failure, so this line is reached
  // even when one of them fails.
  objectmodel::ClearHiddenSetting("SPLASH_DEFAULT_NEW_PROJECT");

  TStartupFormConfig withoutNew;
  withoutNew.ShowNew = false;
  TPage page(withoutNew);
  page.Form.show();
  // Without a new-project item the automation mode is still recorded, but the page stays open;
  // with the item, as in the second half, it closes with mrOk.
  page.Form.StartNewProjectAutomation();
  EXPECT_EQ(withoutNew.SelectedMode, smNewAutomation);
  EXPECT_TRUE(page.Form.isVisible());

  TStartupFormConfig withNew;
  TPage other(withNew);
  other.Form.show();
  other.Form.StartNewProjectAutomation();
  EXPECT_EQ(withNew.SelectedMode, smNewAutomation);
  EXPECT_FALSE(other.Form.isVisible());
  EXPECT_EQ(other.Form.result(), TfrmStartup::mrOk);
}

TEST(StartupForm, ClicksAndClipboard) {
  TStartupFormConfig config;
  TPage page(config);
  page.Form.show();
  // Item 0 starts a new project and item 1 opens an existing one, as the smOpen check below
  // confirms.
  TfrStartupGroupItem* open = page.Form.FindGroup("Simple start")->Items()[1];
  // Press on the item, leave it, come back and release: no click.
  Hover(open, true);
  ASSERT_TRUE(open->Highlighted());
  // Hover events go to the item itself, mouse buttons to its shpHighlight child.
  SendMouse(open->shpHighlight, QEvent::MouseButtonPress, QPointF(10, 10));
  Hover(open, false);
  EXPECT_FALSE(open->Highlighted());
  Hover(open, true);
  SendMouse(open->shpHighlight, QEvent::MouseButtonRelease, QPointF(10, 10));
  EXPECT_EQ(config.SelectedMode, smNone);

  // Ctrl+V without the clipboard action allowed does nothing.
  runtime::SetClipboardText("/p/dam.v2dx");
  // The clipboard holds a usable path at this point, so only the config's default can be what
  // stops the action.
  page.Form.actStartFromClipboard->trigger();
  EXPECT_EQ(config.SelectedMode, smNone);

  // The pointer is still over the item from the last Hover, so a press and release with no leave
  // between them count as a click.
  SendMouse(open->shpHighlight, QEvent::MouseButtonPress, QPointF(10, 10));
  SendMouse(open->shpHighlight, QEvent::MouseButtonRelease, QPointF(10, 10));
  EXPECT_EQ(config.SelectedMode, smOpen);

  TStartupFormConfig clipboard;
  clipboard.AllowStartFromClipboard = true;
  TPage second(clipboard);
  second.Form.show();
  // The clipboard keeps the path set earlier; emptying it shows that an allowed action still
  // chooses nothing when there is no text.
  runtime::SetClipboardText("");
  second.Form.actStartFromClipboard->trigger();
  EXPECT_EQ(clipboard.SelectedMode, smNone);
  runtime::SetClipboardText("/p/dam.v2dx");
  second.Form.actStartFromClipboard->trigger();
  EXPECT_EQ(clipboard.SelectedMode, smStartFromClipboard);
}

}  // namespace
}  // namespace vrk::app
