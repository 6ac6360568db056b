/*
 * Copies values between the widgets of a form and a settings object, in both directions. A
 * recursive generator walks the object tree and NamedComponents turns that walk into a list of
 * component and setting name pairs. Loading and saving both run over this list and pick the first
 * control kind that fits, so the two chains of tests have to agree on kind and value type. The
 * settings object is either lent by the caller or owned by the manager, and both cases are used
 * through the same pointer. Saving ends by writing the settings to their file.
 */
#include "objectmodel/gui/form_defaults.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <cstring>

#include "objectmodel/graphic.h"
#include "runtime/gui/value_edit.h"

namespace vrk::objectmodel::gui {

namespace {

// The test looks at the label's present picture, so the answer can change during the form's life:
// a label counts as a control while it shows a pixmap and as a plain label once that is cleared.
bool IsImageControl(QObject* object) {
  auto* label = qobject_cast<QLabel*>(object);
  return label && !label->pixmap().isNull();
}

// Widgets, picture labels and actions are reached; plain labels are not
// (they are no controls that hold a value).
bool IsReached(QObject* object) {
  // QAction is no widget, so isWidgetType() would reject it; it has to be accepted before that
  // test. Labels are widgets and need their own test for the opposite reason.
  if (qobject_cast<QAction*>(object)) return true;
  if (qobject_cast<QLabel*>(object)) return IsImageControl(object);
  return object->isWidgetType();
}

QString Trimmed(const QString& text) { return text.trimmed(); }

// Folds case for code units below 128 and compares all others exactly: "LETTER" equals "Letter",
// but "É" and "é" differ.
bool SameIgnoringAsciiCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    QChar x = a[i], y = b[i];
    if (x.unicode() < 128) x = x.toLower();
    if (y.unicode() < 128) y = y.toLower();
    if (x != y) return false;
  }
  return true;
}

// Converts to four bytes per pixel in the order R, G, B, A, then copies row by row, because the
// source rows are addressed through QImage's own scan lines while the target is tightly packed. A
// 2x2 picture gives 16 bytes, with row 1 starting at offset 8.
std::unique_ptr<TGraphic> GraphicFromPixmap(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGBA8888);
  TRasterImage raster;
  raster.Width = image.width();
  raster.Height = image.height();
  raster.Rgba.resize(static_cast<std::size_t>(raster.Width) * raster.Height * 4);
  for (int y = 0; y < raster.Height; ++y)
    std::memcpy(raster.Rgba.data() + static_cast<std::size_t>(y) * raster.Width * 4, image.constScanLine(y),
                static_cast<std::size_t>(raster.Width) * 4);
  auto graphic = std::make_unique<TPngGraphic>();
  graphic->SetImage(std::move(raster));
  return graphic;
}

// The QImage is a view on the graphic's own bytes; copy() gives the pixmap conversion an image
// that no longer depends on them. An empty image or a graphic of another class yields a null
// pixmap.
QPixmap PixmapFromGraphic(const TGraphic& graphic) {
  if (auto* raster = dynamic_cast<const TRasterGraphic*>(&graphic)) {
    const TRasterImage& image = raster->Image();
    if (image.IsEmpty()) return {};
    const QImage view(image.Rgba.data(), image.Width, image.Height, image.Width * 4, QImage::Format_RGBA8888);
    return QPixmap::fromImage(view.copy());
  }
  // Pictures the program cannot draw (metafiles) clear the control.
  return {};
}

}  // namespace

// --- TComponentsGeneratorForSettings ---

TComponentsGeneratorForSettings::TComponentsGeneratorForSettings(QObject* parentComponent) : FParent(parentComponent) {}

// Each call resumes from the two indices and the child generator. Take a form owning a plain label
// and a frame that holds an edit. The first call passes over index 0 and returns the frame at 1.
// The second finds index 1 not yet examined, opens a generator on the frame and returns the edit.
// The third exhausts that generator, sees that both indices are 1 and moves on to index 2, which
// ends the walk.
bool TComponentsGeneratorForSettings::Next() {
  const QObjectList& children = FParent->children();
  for (;;) {
    if (FChildGenerator) {
      if (FChildGenerator->Next()) return true;
      FChildGenerator.reset();
    }
    if (FComponentIndex < 0 || FComponentIndexForWhichChildrenExamined == FComponentIndex) {
      // Move on to the next owned component that is reached.
      do {
        ++FComponentIndex;
        // The index is left one past the last child, which makes GetCurrentComponent return null
        // after the walk.
        if (FComponentIndex >= children.size()) return false;
      } while (!IsReached(children[FComponentIndex]));
      return true;
    }
    // The current component was reached; walk what it owns next.
    QObject* current = children[FComponentIndex];
    // Actions and picture labels are reached themselves, but what they own is not walked.
    if (current->isWidgetType() && !IsImageControl(current))
      FChildGenerator = std::make_unique<TComponentsGeneratorForSettings>(current);
    // Marks the children as dealt with, also when no generator was made; without this the loop
    // would come back to the same component forever.
    FComponentIndexForWhichChildrenExamined = FComponentIndex;
  }
}

// Asks the nested generators first, so the answer comes from the deepest level that the walk has
// entered.
QObject* TComponentsGeneratorForSettings::GetCurrentComponent() const {
  if (FChildGenerator) return FChildGenerator->GetCurrentComponent();
  const QObjectList& children = FParent->children();
  if (FComponentIndex >= 0 && FComponentIndex < children.size()) return children[FComponentIndex];
  return nullptr;
}

// --- TFormDefaultsManager ---

TFormDefaultsManager::TFormDefaultsManager(QWidget* form, TSettingNameGetter settingNameGetter,
                                           TVrkSettingsWithDefault* settings)
    : FForm(form), FSettingNameGetter(std::move(settingNameGetter)), FSettings(settings) {}

// FSettings points into FOwnedSettings, so the owner has to stay declared before it in the class:
// members are initialised in declaration order.
TFormDefaultsManager::TFormDefaultsManager(QWidget* form, TSettingNameGetter settingNameGetter,
                                           const std::string& appIdentifier, const std::string& settingsIdentifier,
                                           bool discriminateUser)
    : FForm(form),
      FSettingNameGetter(std::move(settingNameGetter)),
      FOwnedSettings(VrkNew<TVrkSettingsWithDefault>(nullptr)),
      FSettings(FOwnedSettings.get()) {
  FSettings->LoadFromDefault(appIdentifier, settingsIdentifier, discriminateUser);
}

void TFormDefaultsManager::GetDefaultSettingNameForControl(QObject* component, std::string& name) {
  name = component->objectName().toStdString();
}

// The list is complete before a caller touches a control, so signal handlers that run while values
// are set cannot disturb the walk. Without a getter each name stays empty and the result is empty.
// Equal names are kept, and such controls share one setting.
std::vector<std::pair<QObject*, std::string>> TFormDefaultsManager::NamedComponents() const {
  std::vector<std::pair<QObject*, std::string>> result;
  TComponentsGeneratorForSettings walk(FForm);
  while (walk.Next()) {
    QObject* component = walk.GetCurrentComponent();
    std::string name;
    if (FSettingNameGetter) FSettingNameGetter(component, name);
    if (!name.empty()) result.emplace_back(component, name);
  }
  return result;
}

// The control's present value is passed as the default for numbers, texts and check states, so a
// missing setting leaves the control as it is.
void TFormDefaultsManager::InitializeControlsFromSettings() {
  TVrkSettingsWithDefault& settings = *FSettings;
  for (const auto& [component, name] : NamedComponents()) {
    if (auto* valueEdit = qobject_cast<runtime::gui::TVrkValueEdit*>(component)) {
      valueEdit->SetValue(settings.GetDouble(name, valueEdit->Value()));
    } else if (auto* combo = qobject_cast<QComboBox*>(component)) {
      // The fallback text stands for "nothing stored": unless an entry carries that very text, no
      // entry matches and the selection stays.
      const QString stored = Trimmed(QString::fromStdString(settings.GetString(name, "oogaboogaboo")));
      for (int i = 0; i < combo->count(); ++i) {
        if (SameIgnoringAsciiCase(Trimmed(combo->itemText(i)), stored)) {
          // Setting a different index fires the combo box's change signal once.
          if (combo->currentIndex() != i) combo->setCurrentIndex(i);
          break;
        }
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(component)) {
      edit->setText(QString::fromStdString(settings.GetString(name, edit->text().toStdString())));
    } else if (auto* action = qobject_cast<QAction*>(component)) {
      const bool wanted = settings.GetBoolean(name, action->isChecked());
      if (wanted != action->isChecked()) {
        // trigger() flips a checkable action and also runs its handlers, so whatever the action
        // controls follows the stored state. setChecked alone would not emit triggered.
        action->trigger();
        // Covers a trigger that did not end in the wanted state, for instance because a handler
        // switched the action back.
        if (action->isChecked() != wanted) action->setChecked(wanted);
      }
    } else if (IsImageControl(component)) {
      // Null means there is no picture to restore, and the label keeps the one it has.
      if (std::unique_ptr<TGraphic> graphic = settings.GetNewGraphic(name)) {
        auto* label = static_cast<QLabel*>(component);
        label->clear();
        label->setPixmap(PixmapFromGraphic(*graphic));
      }
    } else if (auto* check = qobject_cast<QCheckBox*>(component)) {
      check->setChecked(settings.GetBoolean(name, check->isChecked()));
    }
  }
}

void TFormDefaultsManager::SaveControlsToSettings() {
  TVrkSettingsWithDefault& settings = *FSettings;
  for (const auto& [component, name] : NamedComponents()) {
    if (auto* valueEdit = qobject_cast<runtime::gui::TVrkValueEdit*>(component)) {
      settings.SetDouble(name, valueEdit->Value());
    } else if (auto* combo = qobject_cast<QComboBox*>(component)) {
      // The text is stored, not the index, so a stored choice still finds its entry when the items
      // are reordered.
      settings.SetString(name, combo->currentText().toStdString());
    } else if (auto* edit = qobject_cast<QLineEdit*>(component)) {
      settings.SetString(name, edit->text().toStdString());
    } else if (auto* action = qobject_cast<QAction*>(component)) {
      settings.SetBoolean(name, action->isChecked());
    } else if (IsImageControl(component)) {
      const std::unique_ptr<TGraphic> graphic = GraphicFromPixmap(static_cast<QLabel*>(component)->pixmap());
      settings.SetGraphic(name, graphic.get());
    } else if (auto* check = qobject_cast<QCheckBox*>(component)) {
      settings.SetBoolean(name, check->isChecked());
    }
  }
  // By now the values are in the settings object, so they remain there even when this write
  // raises.
  settings.SaveToCachedFileName();
}

}  // namespace vrk::objectmodel::gui
