#pragma once
// TfrVrkFrame: the base of the program's frames, panels that other forms
// place and fill.

#include <QWidget>

namespace vrk::runtime::gui {

class TfrVrkFrame : public QWidget {
 public:
  explicit TfrVrkFrame(QWidget* parent = nullptr) : QWidget(parent) {}
};

}  // namespace vrk::runtime::gui
