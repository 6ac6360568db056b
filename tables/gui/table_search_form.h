#pragma once
// The search dialog of a table grid: a prompt, the text to find and four
// buttons. Its result says what to do: kSearchResultFind ("Search", OK),
// kSearchResultMinimum ("Min value"), kSearchResultMaximum ("Max value") or
// 0 ("Cancel").

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

namespace vrk::tables::gui {

inline constexpr int kSearchResultFind = 1;
inline constexpr int kSearchResultMinimum = 6;
inline constexpr int kSearchResultMaximum = 7;

class TTableSearchForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTableSearchForm(QWidget* owner = nullptr);
  // Stores where the window is, for the next time it opens.
  ~TTableSearchForm() override;

  void SetCaptionText(const std::string& text);
  void SetLabeltText(const std::string& text);
  std::string SearchString() const;
  void SetSearchString(const std::string& text);

  QLabel* lblAskText;
  QLineEdit* edtSearch;
  QPushButton* btnMin;
  QPushButton* btnMax;
  QPushButton* btnSearch;
  QPushButton* btnCancel;
};

}  // namespace vrk::tables::gui
