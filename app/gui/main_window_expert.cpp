// The main window's Expert menu: the macro library with its menu under
// "Macro library...", and "Run commands...". Both run command text through
// the active project's interpreter, so a command changes the project's
// objects exactly as a script or an editor would (one undo step, rolled
// back on failure).

#include <QAbstractButton>
#include <QAction>
#include <QMdiArea>
#include <QMenu>

#include <filesystem>

#include "app/command_macros.h"
#include "app/gui/command_macros_menu.h"
#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "app/start_handler.h"
#include "commands/gui/command_line_editor.h"
#include "commands/gui/run_commands_form.h"
#include "objectmodel/settings.h"
#include "plot/gui/opengl_window_output.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::app {

namespace {

std::string TrExpert(std::string_view text) { return runtime::TranslateUiText(text); }

// The folder of the macro library: the user's settings folder of the
// program (made when the library is first written).
std::string MacroLibraryFolder() {
  const std::filesystem::path settingsFile = objectmodel::TVrkSettingsWithDefault::MakeDefaultSettingsFileName(
      StartValues().ApplicationName, "CommandMacros", true);
  return settingsFile.parent_path().string() + "/";
}

}  // namespace

struct TQovOutMainForm::TExpertTools {
  objectmodel::TVrkOwned<TVrkCommandMacroList> Macros;
  std::unique_ptr<TCommandMacrosManager> Manager;
  std::unique_ptr<gui::TCommandMacrosMenuManager> MenuManager;
  QMenu* MacrosMenu = nullptr;
  commands::gui::TfrmRunCommands* RunCommandsForm = nullptr;
};

void TQovOutMainForm::TExpertToolsDeleter::operator()(TExpertTools* tools) const {
  // The menus leave the manager before it goes; the list goes last.
  tools->MenuManager.reset();
  tools->Manager.reset();
  tools->Macros.reset();
  delete tools;
}

void TQovOutMainForm::CreateExpertTools() {
  commands::gui::RegisterStandardEditorClasses();
  FExpertTools.reset(new TExpertTools);
  TExpertTools& tools = *FExpertTools;
  gui::TMainWindowMenus& menus = *FMenus;
  menus.ExpertMenu->menuAction()->setVisible(true);

  tools.Macros = objectmodel::VrkNew<TVrkCommandMacroList>(nullptr);
  tools.Macros->SetName("CommandMacros");
  tools.MacrosMenu = new QMenu(this);
  tools.MacrosMenu->setObjectName("MacrosMenu");
  menus.MacroLibrary->setMenu(tools.MacrosMenu);
  tools.Manager =
      std::make_unique<TCommandMacrosManager>(tools.Macros.get(), MacroLibraryFolder(), "CommandMacros", nullptr);
  tools.MenuManager = std::make_unique<gui::TCommandMacrosMenuManager>(*tools.Manager);
  tools.MenuManager->AddMenuItem(
      tools.MacrosMenu, [this](const std::string& code, const std::string& selection) { RunMacro(code, selection); });
  connect(menus.RunCommands, &QAction::triggered, this, &TQovOutMainForm::ShowRunCommands);
}

TVrkCommandMacroList& TQovOutMainForm::CommandMacros() const { return *FExpertTools->Macros; }
QMenu* TQovOutMainForm::MacrosMenu() const { return FExpertTools->MacrosMenu; }
commands::gui::TfrmRunCommands* TQovOutMainForm::RunCommandsForm() const { return FExpertTools->RunCommandsForm; }

void TQovOutMainForm::ShowRunCommands() {
  TExpertTools& tools = *FExpertTools;
  if (tools.RunCommandsForm == nullptr) {
    tools.RunCommandsForm = new commands::gui::TfrmRunCommands(
        this,
        [this]() -> commands::TVrkInterpreter* {
          TOutputProjectManager* project = GetActiveProject();
          return project != nullptr ? &project->Interpreter() : nullptr;
        },
        [this]() -> const commands::TCommandHistory* {
          TOutputProjectManager* project = GetActiveProject();
          return project != nullptr ? &project->AllCommands() : nullptr;
        },
        [this](const std::string& text, std::size_t cursor) {
          TOutputProjectManager* project = GetActiveProject();
          if (project == nullptr) return std::vector<std::string>();
          // The objects of now: views (and their plots) come and go after
          // the project was loaded.
          project->RefreshAutoCompleteThesaurus();
          return project->AutoCompleter().CompletionsAt(text, cursor);
        });
    // What a command changed shows at once.
    connect(tools.RunCommandsForm, &commands::gui::TfrmRunCommands::Ran, this, [this] {
      for (plot::gui::TOpenGLWindowOutput* canvas : FMdiArea->findChildren<plot::gui::TOpenGLWindowOutput*>())
        canvas->update();
    });
  }
  tools.RunCommandsForm->RefreshHistory();
  tools.RunCommandsForm->show();
  tools.RunCommandsForm->raise();
  tools.RunCommandsForm->activateWindow();
}

bool TQovOutMainForm::RunMacro(const std::string& code, const std::string& selectionText) {
  TOutputProjectManager* project = GetActiveProject();
  if (project == nullptr) {
    runtime::ShowErrorMessage(TrExpert("A macro runs on the active project: open a project first."), TrExpert("Macro"));
    return false;
  }
  commands::TVrkInterpreter& interpreter = project->Interpreter();
  const bool success = interpreter.Interpret(code);
  for (plot::gui::TOpenGLWindowOutput* canvas : FMdiArea->findChildren<plot::gui::TOpenGLWindowOutput*>())
    canvas->update();
  if (!success)
    runtime::ShowErrorMessage(
        commands::gui::DescribeErrorPosition(code, interpreter.LastErrorPos(), interpreter.LastExtraInfo()),
        TrExpert("Macro"));
  return success;
}

}  // namespace vrk::app
