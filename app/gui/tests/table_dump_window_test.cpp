// "Save whole table" of a table of results as a new user meets it, in the
// main window under a private X server with samples/footing2d: Ctrl+Shift+
// F11 in the "Table" button's table asks where to save, proposing the
// project's name with ".$ss" beside the project file, writes nothing when
// cancelled, and writes the chosen file with every row naming its element
// (the "Soil element" column's caption on each of the element's rows).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/tests/modal_answer.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/output_project_manager.h"
#include "results/datamodel/data_model.h"
#include "tables/gui/result_table_form.h"
#include "tables/gui/table_grid.h"
#include "test_support/private_xserver.h"

namespace vrk::app {
namespace {
namespace table_dump {

namespace fs = std::filesystem;

// Ctrl+Shift+F11 in the grid while "answer" is given the save dialog.
bool SaveWholeTable(tables::gui::TTableGrid& grid, const std::function<void(QFileDialog&)>& answer) {
  return gui_testing::AnswerModal<QFileDialog>(
      [&grid] {
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
      },
      answer);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) {
    const auto first = field.find_first_not_of(' ');
    fields.push_back(first == std::string::npos ? std::string() : field.substr(first));
  }
  return fields;
}

void WholeTable() {
  gui_testing::TOpenedSampleWindow sample(files::pt2DX, "footing2d");
  ASSERT_TRUE(sample.Open("footing2d.v2dx"));
  TQovOutMainForm& window = *sample.Window;
  window.Menus().btnTable->trigger();
  gui_testing::Settle(300);
  auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(window.MdiArea()->currentSubWindow());
  ASSERT_NE(table, nullptr);
  tables::gui::TTableGrid& grid = *table->TableGrid();
  const fs::path beside = sample.Project.Path() / "footing2d.$ss";

  // Cancelled: the proposal, and nothing written.
  ASSERT_TRUE(SaveWholeTable(grid, [&](QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "footing2d.$ss");
    EXPECT_EQ(fs::path(dialog.directory().absolutePath().toStdString()), sample.Project.Path());
    dialog.reject();
  }));
  EXPECT_FALSE(fs::exists(beside));

  const fs::path chosen = sample.Settings.Path() / "displacements.txt";
  ASSERT_TRUE(SaveWholeTable(grid, [&](QFileDialog& dialog) {
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(chosen.string()));
    static_cast<QDialog&>(dialog).accept();
  }));
  gui_testing::Settle(200);
  EXPECT_FALSE(fs::exists(beside)) << "the project's folder stays as it was";
  std::ifstream in(chosen, std::ios::binary);
  ASSERT_TRUE(in.good());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  for (std::size_t at = 3, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  ASSERT_GT(lines.size(), 2u);
  const std::vector<std::string> header = Fields(lines[0]);
  std::size_t column = header.size();
  for (std::size_t c = 0; c < header.size(); ++c)
    if (header[c] == "Soil element") column = c;
  ASSERT_LT(column, header.size()) << lines[0];
  EXPECT_EQ(static_cast<int>(lines.size()) - 1, table->TableManager()->GetRowCount()) << "every row";
  // Every row names its element; all the project's soil elements are there.
  const std::regex element("Clus\\. [0-9]+ - El\\. [0-9]+");
  std::set<std::string> elements;
  for (std::size_t r = 1; r < lines.size(); ++r) {
    const std::vector<std::string> fields = Fields(lines[r]);
    ASSERT_LT(column, fields.size()) << lines[r];
    EXPECT_TRUE(std::regex_match(fields[column], element)) << "row " << r << ": " << lines[r];
    elements.insert(fields[column]);
  }
  TOutputProjectManager* project = window.GetActiveProject();
  int shown = 0;
  for (const model::TSoilElem* soil : project->Data().SoilElementList()) shown += !soil->IsFiltered();
  EXPECT_EQ(static_cast<int>(elements.size()), shown);
}

TEST(TableDumpWindow, DISABLED_InChild) { WholeTable(); }

TEST(TableDumpWindow, SaveWholeTableAsksWhereAndNamesTheElementOnEveryRow) {
  test_support::RunInPrivateXServer("TableDumpWindow.DISABLED_InChild", "1280x1024x24");
}

}  // namespace table_dump
}  // namespace
}  // namespace vrk::app
