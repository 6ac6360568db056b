#include "runtime/gui/form_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <exception>

#include "runtime/user_registry.h"

namespace vrk::runtime::gui {

namespace {

constexpr std::string_view kFormPlacementRoot = "\\Software\\Gorvan\\Output\\FormPos\\";
// How much of a form must lie on a screen for it to count as reachable.
constexpr int kReachable = 150;

bool OnSomeScreen(const QRect& rect) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    if (rect.left() + rect.width() - kReachable >= area.left() && rect.left() + kReachable <= area.right() &&
        rect.top() + kReachable <= area.bottom() && rect.top() >= area.top())
      return true;
  }
  return false;
}

}  // namespace

std::string FormPlacementKey(std::string_view className, std::string_view suffix) {
  return std::string(kFormPlacementRoot) + std::string(className) + std::string(suffix);
}

bool RestoreFormPlacement(QWidget& form, std::string_view className, std::string_view suffix, bool keepSize) {
  try {
    TUserRegistry& registry = TUserRegistry::Default();
    const std::string key = FormPlacementKey(className, suffix);
    const auto left = registry.ReadInteger(key, "Left");
    const auto top = registry.ReadInteger(key, "Top");
    const auto right = registry.ReadInteger(key, "Right");
    const auto bottom = registry.ReadInteger(key, "Bottom");
    if (!left || !top || !right || !bottom || *right <= *left || *bottom <= *top) return false;
    QRect rect(static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*right - *left),
               static_cast<int>(*bottom - *top));
    if (keepSize) rect.setSize(form.size());
    if (!OnSomeScreen(rect)) {
      const QWidget* parent = form.parentWidget() != nullptr ? form.parentWidget()->window() : nullptr;
      QRect around = parent != nullptr ? parent->frameGeometry() : QRect();
      if (around.isEmpty() && QGuiApplication::primaryScreen() != nullptr)
        around = QGuiApplication::primaryScreen()->availableGeometry();
      rect.moveCenter(around.center());
    }
    form.setGeometry(rect);
    if (registry.ReadBool(key, "Maximized").value_or(false))
      form.setWindowState(form.windowState() | Qt::WindowMaximized);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool SaveFormPlacement(const QWidget& form, std::string_view className, std::string_view suffix) {
  try {
    TUserRegistry& registry = TUserRegistry::Default();
    const std::string key = FormPlacementKey(className, suffix);
    const QRect frame = form.isMaximized() ? form.normalGeometry() : form.geometry();
    registry.WriteInteger(key, "Left", frame.left());
    registry.WriteInteger(key, "Top", frame.top());
    registry.WriteInteger(key, "Right", frame.left() + frame.width());
    registry.WriteInteger(key, "Bottom", frame.top() + frame.height());
    registry.WriteBool(key, "Maximized", form.isMaximized());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vrk::runtime::gui
