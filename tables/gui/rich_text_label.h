#pragma once
// A label that draws a caption with the rich-text mark-up of the plot
// captions ("^" superscript, "_" subscript, "@" Greek, "#" close) through
// plot/rich_text.h, so that units and powers of ten read as in the tables.

#include <QWidget>
#include <string>

namespace vrk::tables::gui {

class TRichTextLabel : public QWidget {
  Q_OBJECT
 public:
  explicit TRichTextLabel(QWidget* parent = nullptr);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& text);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string FText;
};

}  // namespace vrk::tables::gui
