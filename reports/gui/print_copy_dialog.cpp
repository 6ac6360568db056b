/*
 * Builds and runs a modal options dialog for printing, copying or exporting, and keeps three
 * outside things in step with it: a settings file, a company-logo file and the caller's QPrinter.
 * The constructor lays out the controls at fixed coordinates, hides what the mode or the flags
 * exclude, closes the gaps and then reads the remembered choices. Enabled states follow from the
 * frame box and the PDF box through their toggled signals, with explicit calls where a signal may
 * not fire. Pressing the print button settles the PDF file, then the printer, then the settings
 * file, and accepts last. Free functions supply the folder check, the fallback folder and the
 * drawn logo.
 */
#include "reports/gui/print_copy_dialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cmath>
#include <pugixml.hpp>

#include "runtime/errors.h"
#include "runtime/gui/translate_component.h"
#include "runtime/gui/value_edit.h"
#include "runtime/translation.h"

namespace vrk::reports::gui {

using runtime::gui::Tr;

namespace {

// The string is created at the first call and handed out by reference, so SetProductLogoName
// writes the same object that ProductLogoImage reads.
std::string& ProductLogoName() {
  static std::string name = "GORVAN";
  return name;
}

// The file types of the save dialog told by the names alone: the default
// reads each file of the folder shown to guess its type, and a file of the
// system's special folders (/proc) can block that read for good.
class TPrintFileIconProvider : public QFileIconProvider {
 public:
  // Directories and other entries that are not plain files keep the description of the base class.
  // For plain files MatchExtension limits the lookup to the name, so a file without a known
  // extension gets a general description instead of having its content examined.
  QString type(const QFileInfo& info) const override {
    if (!info.isFile()) return QFileIconProvider::type(info);
    return FTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
  }

 private:
  QMimeDatabase FTypes;
};

// The file systems of the kernel's and the devices' special files.
bool IsSpecialFileSystem(const QByteArray& type) {
  static const QByteArrayList kSpecial = {"proc",   "sysfs",      "devtmpfs", "devpts",     "debugfs",  "tracefs",
                                          "cgroup", "cgroup2",    "pstore",   "securityfs", "configfs", "bpf",
                                          "mqueue", "hugetlbfs",  "fusectl",  "efivarfs",   "autofs",   "binfmt_misc",
                                          "nsfs",   "rpc_pipefs", "selinuxfs"};
  return kSpecial.contains(type);
}

}  // namespace

// Every failed test gives false, so callers can pass an empty or relative name and simply fall
// back to another folder. ChoosePrintFile relies on this for proposals that name no folder.
bool IsOrdinaryFolder(const std::string& folder) {
  if (folder.empty()) return false;
  const QFileInfo info(QString::fromStdString(folder));
  if (!info.isAbsolute() || !info.isDir() || !info.isWritable()) return false;
  // The folders of the kernel's and the devices' files, whatever file
  // system holds them (a container may mount /dev as tmpfs).
  const QString path = info.canonicalFilePath();
  // The canonical path has its symbolic links resolved, so a link elsewhere that leads into /proc
  // is caught too. The added slash keeps the match to whole path parts: "/dev/shm" is rejected,
  // while a folder named "/devices" goes on to the file system test.
  for (const char* special : {"/proc", "/sys", "/dev"})
    if (path == special || path.startsWith(QString(special) + '/')) return false;
  const QStorageInfo storage(path);
  return storage.isValid() && !IsSpecialFileSystem(storage.fileSystemType());
}

// Takes the first location that passes IsOrdinaryFolder, with all document folders tried before
// the home folder. The temporary folder is the last resort and is returned without that test, so
// the result is never decided by an empty list.
std::string DefaultPrintFolder() {
  for (const QStandardPaths::StandardLocation location :
       {QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation})
    for (const QString& folder : QStandardPaths::standardLocations(location))
      if (IsOrdinaryFolder(folder.toStdString())) return folder.toStdString();
  return QDir::tempPath().toStdString();
}

// An empty name is ignored and the former one stays. The name is read when a logo is drawn, so a
// dialog that already shows the product logo keeps its picture until UseDefaultLogo runs again.
void SetProductLogoName(const std::string& productName) {
  if (!productName.empty()) ProductLogoName() = productName;
}

// Draws text through QFont and QPainter, so the GUI application object must exist first. The font
// size is given in pixels, not points, which keeps the lettering in proportion to the fixed image
// whatever the screen resolution.
QImage ProductLogoImage() {
  QImage image(390, 120, QImage::Format_RGB32);
  image.fill(QColor(0, 0x30, 0x80));
  QPainter painter(&image);
  QFont font("Arial");
  font.setBold(true);
  font.setPixelSize(54);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, QString::fromStdString(ProductLogoName()));
  return image;
}

// The order of the steps matters. Visibility is settled before ArrangeGroupBoxes, which measures
// only what is not hidden, and the settings file name is set before ReadRememberedChoices opens
// it. An unknown mode throws before any settings are read or any logo file is written.
TPrintCopyDialog::TPrintCopyDialog(QWidget* owner, bool showLayout, bool showPrintRange, bool showTextScale,
                                   TPrintCopyMode mode, bool graphsOrWindows, const std::string& applicationIdentifier)
    : QDialog(owner), FShowLayout(showLayout), FShowPrintRange(showPrintRange), FShowTextScale(showTextScale) {
  (void)applicationIdentifier;  // the data folder of the output program holds the files
  BuildControls();
  edProjectDescription->setText(Tr("<NoName>"));
  gbLayout->setVisible(showLayout);
  gbPrintRange->setVisible(showPrintRange);
  gbTextScale->setVisible(showTextScale);
  std::string identifier;
  switch (mode) {
    case pcPrint: identifier = "Print"; break;
    case pcCopy:
    // Copy and export share everything but the caption and the identifier. The captions set by
    // BuildControls are those of print mode, which is why that case changes none of them.
    case pcExport: {
      const QString caption = Tr(mode == pcCopy ? "Copy" : "Export");
      btnPrint->setText(caption);
      setWindowTitle(caption);
      gbPrintRange->setTitle(caption);
      // Hiding chkPrintToFile does more than clear the row: PrintToFile, OnPrintClick and
      // ArrangeGroupBoxes all take its hidden state as the sign that the dialog is not in print
      // mode.
      btnSetup->setVisible(false);
      for (QWidget* w : std::initializer_list<QWidget*>{chkPrintToFile, edPrintFile, btnPrintFile})
        w->setVisible(false);
      identifier = mode == pcCopy ? "Copy" : "Export";
      break;
    }
    default: throw runtime::ERuntimeError("TPrintCopyDialog unknown print and copy mode");
  }
  ArrangeGroupBoxes();
  UpdatePrintFileControls();
  FSettingsFile = PrintDialogSettingsFileName(identifier);
  if (graphsOrWindows) rbPrintAllWindows->setText(Tr("All graphs"));
  OnPrintFrameClick();
  ShowLogo(QImage());
  ReadRememberedChoices();
  ShowDefaultCheckBox(true);
  // A logo found in the settings file is written out to the company-logo file, otherwise the
  // product logo is shown and written. Either way the write is attempted during construction, so
  // it does not wait for the dialog to be accepted.
  if (!FShownLogo.isNull())
    SaveShownLogo();
  else
    UseDefaultLogo();
  UpdateLogoInfo();
}

// Creates the controls at provisional places for the case where all groups show. ArrangeGroupBoxes
// later moves the rows and sets the final height, but takes the left edges, the widths and the
// distance of the buttons from the bottom from here.
void TPrintCopyDialog::BuildControls() {
  setWindowTitle(Tr("Print"));
  setFont(QFont("Tahoma", 8));
  setFixedSize(448, 320);
  auto group = [&](const char* title, int x, int y, int w, int h) {
    auto* box = new QGroupBox(Tr(title), this);
    box->setGeometry(x, y, w, h);
    return box;
  };
  auto check = [&](QWidget* parent, const char* caption, int x, int y) {
    auto* box = new QCheckBox(Tr(caption), parent);
    box->setGeometry(x, y, 220, 17);
    return box;
  };
  gbFrameOptions = group("Frame options", 8, 4, 250, 125);
  chkPrintFrame = check(gbFrameOptions, "Draw frame", 12, 20);
  chkPrintProjectDirectory = check(gbFrameOptions, "Write project directory", 12, 43);
  lbProjectDescription = new QLabel(Tr("Project description"), gbFrameOptions);
  lbProjectDescription->setGeometry(12, 68, 220, 15);
  edProjectDescription = new QLineEdit(gbFrameOptions);
  edProjectDescription->setGeometry(12, 86, 226, 21);
  edProjectDescription->setEnabled(false);
  connect(chkPrintFrame, &QCheckBox::toggled, this, [this] { OnPrintFrameClick(); });

  gbCompanyLogo = group(" ", 264, 4, 177, 125);
  lbCompanyLogoCaption = new QLabel(Tr("Company logo"), gbCompanyLogo);
  lbCompanyLogoCaption->setGeometry(8, 0, 100, 15);
  lbCompanyLogoCaption->setAutoFillBackground(true);
  imgLogo = new QLabel(gbCompanyLogo);
  imgLogo->setGeometry(15, 22, 146, 70);
  imgLogo->setAlignment(Qt::AlignCenter);
  imgLogo->setCursor(Qt::PointingHandCursor);
  imgLogo->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* open = new QAction(Tr("&Open..."), imgLogo);
  auto* useDefault = new QAction(Tr("&Default"), imgLogo);
  imgLogo->addAction(open);
  imgLogo->addAction(useDefault);
  connect(useDefault, &QAction::triggered, this, [this] { UseDefaultLogo(); });
  lbLogoSize = new QLabel("<Dummy>", gbCompanyLogo);
  lbLogoSize->setGeometry(15, 98, 146, 15);
  lbLogoSize->setAlignment(Qt::AlignCenter);

  gbLayout = group("Plot layout", 8, 131, 250, 88);
  chkPrintTitle = check(gbLayout, "Title", 12, 20);
  chkPrintLegend = check(gbLayout, "Legend", 12, 41);
  chkPrintRulers = check(gbLayout, "Rulers", 12, 62);

  gbPrintRange = group("Print range", 264, 131, 177, 88);
  rbPrintActiveWindow = new QRadioButton(Tr("Active window"), gbPrintRange);
  rbPrintActiveWindow->setGeometry(12, 24, 150, 17);
  rbPrintAllWindows = new QRadioButton(Tr("All windows"), gbPrintRange);
  rbPrintAllWindows->setGeometry(12, 50, 150, 17);
  // Stays disabled until the caller allows it through EnablePrintRangeControls.
  rbPrintAllWindows->setEnabled(false);

  gbTextScale = group("Text scale", 8, 221, 433, 53);
  auto* factor = new QLabel(Tr("Factor"), gbTextScale);
  factor->setGeometry(12, 24, 60, 15);
  edtTextScaling = new runtime::gui::TVrkValueEdit(gbTextScale);
  edtTextScaling->setGeometry(80, 20, 80, 21);
  // The factor is a percentage from 25 to 300 in steps of 10. The starting value of 150 is also
  // the fallback in ReadRememberedChoices for a stored factor without text, so the two belong
  // together.
  edtTextScaling->SetMinValue(25);
  edtTextScaling->SetMaxValue(300);
  edtTextScaling->SetIncrement(10);
  edtTextScaling->SetPrecision(0);
  edtTextScaling->SetValue(150);
  auto* percent = new QLabel("%", gbTextScale);
  percent->setGeometry(166, 24, 20, 15);

  // This row and the button row below both start at y 288. ArrangeGroupBoxes separates them in
  // print mode, and in the other modes this row is hidden.
  chkPrintToFile = new QCheckBox(Tr("Print to file (PDF)"), this);
  chkPrintToFile->setGeometry(8, 288, 140, 21);
  edPrintFile = new QLineEdit(this);
  edPrintFile->setGeometry(150, 288, 258, 21);
  edPrintFile->setReadOnly(true);
  edPrintFile->setPlaceholderText(Tr("The file is asked for at printing"));
  // The whole name of the file chosen, which the field may cut.
  connect(edPrintFile, &QLineEdit::textChanged, this, [this](const QString& file) {
    edPrintFile->setToolTip(file.isEmpty() ? Tr("The file is asked for at printing") : file);
  });
  edPrintFile->setToolTip(Tr("The file is asked for at printing"));
  btnPrintFile = new QPushButton("...", this);
  btnPrintFile->setGeometry(412, 287, 29, 23);
  btnPrintFile->setToolTip(Tr("Choose the PDF file"));
  // Connected only after the field and the "..." button exist, as the slot enables or disables
  // both of them.
  connect(chkPrintToFile, &QCheckBox::toggled, this, [this] { UpdatePrintFileControls(); });
  connect(btnPrintFile, &QPushButton::clicked, this, [this] { ChoosePrintFile(); });

  chkSetAsDefault = new QCheckBox(Tr("Set as &default"), this);
  chkSetAsDefault->setGeometry(8, 288, 160, 17);
  chkSetAsDefault->setFocusPolicy(Qt::NoFocus);
  btnSetup = new QPushButton(Tr("&Setup..."), this);
  btnSetup->setGeometry(180, 288, 75, 25);
  btnPrint = new QPushButton(Tr("&Print"), this);
  btnPrint->setGeometry(268, 288, 75, 25);
  btnPrint->setDefault(true);
  btnCancel = new QPushButton(Tr("&Cancel"), this);
  btnCancel->setGeometry(356, 288, 75, 25);
  connect(btnSetup, &QPushButton::clicked, this, [this] { OnSetupClick(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { OnPrintClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Lets the visible groups fill the room of the hidden ones, then places the rows beneath and fits
// the height. It works from the current geometry and can run again, as it does after
// HideFrameOptions. With all three optional groups shown, none of the cases applies and their
// places stay as they are.
void TPrintCopyDialog::ArrangeGroupBoxes() {
  const bool l = FShowLayout, r = FShowPrintRange, s = FShowTextScale;
  QRect layout = gbLayout->geometry(), range = gbPrintRange->geometry(), scale = gbTextScale->geometry();
  const QRect frame = gbFrameOptions->geometry(), logo = gbCompanyLogo->geometry();
  // The width of 433 spans both columns, from the left edge at 8 to the right edge of the logo
  // group at 264 + 177 = 441. A group alone in its row is stretched to it, while a text scale
  // group with one neighbour takes the free column at the height of the row.
  if (l && !r && !s) {
    layout.setWidth(FTextScaleBoxWidth);
  } else if (!l && r && !s) {
    range.moveLeft(frame.left());
    range.setWidth(FTextScaleBoxWidth);
  } else if (l && !r && s) {
    scale = QRect(logo.left(), layout.top(), logo.width(), layout.height());
  } else if (!l && r && s) {
    scale = QRect(frame.left(), layout.top(), frame.width(), layout.height());
  } else if (!l && !r && s) {
    scale = QRect(frame.left(), scale.top(), FTextScaleBoxWidth, FTextScaleBoxHeight);
  }
  gbLayout->setGeometry(layout);
  gbPrintRange->setGeometry(range);
  gbTextScale->setGeometry(scale);
  // The last group not hidden decides, which works because the list runs from top to bottom. With
  // all groups shown the text scale gives 221 + 53 + 8 = 282. isHidden is asked rather than
  // isVisible, since before the dialog is shown no child counts as visible.
  int content = 10;
  for (QGroupBox* box : {gbFrameOptions, gbLayout, gbPrintRange, gbTextScale})
    if (!box->isHidden()) content = box->y() + box->height() + 8;
  // The row of the PDF file (print mode) above the buttons.
  if (!chkPrintToFile->isHidden()) {
    for (QWidget* w : std::initializer_list<QWidget*>{chkPrintToFile, edPrintFile}) w->move(w->x(), content);
    btnPrintFile->move(btnPrintFile->x(), content - 1);
    content += 29;
  }
  // The buttons keep their distance from the bottom edge.
  const int below = height() - btnCancel->y();
  for (QWidget* w : std::initializer_list<QWidget*>{chkSetAsDefault, btnSetup, btnPrint, btnCancel})
    w->move(w->x(), content);
  setFixedSize(width(), content + below);
}

// Hidden groups keep their geometry, so ArrangeGroupBoxes can still take its left edges and widths
// from them.
void TPrintCopyDialog::HideFrameOptions() {
  gbFrameOptions->setVisible(false);
  gbCompanyLogo->setVisible(false);
  // The groups of the lower row take the place of the upper one.
  const int top = gbFrameOptions->y();
  for (QGroupBox* box : {gbLayout, gbPrintRange}) box->move(box->x(), top);
  // The text scale is moved here only when it stands alone. Beside a single neighbour it gets its
  // top from the layout group in ArrangeGroupBoxes: layout and text scale together both end at y 4
  // with height 88, which puts the next row at 100.
  if (!FShowLayout && !FShowPrintRange) gbTextScale->move(gbTextScale->x(), top);
  ArrangeGroupBoxes();
}

// Derives the state of the dependent controls from the frame box, which must be both ticked and
// enabled. It is also called directly after changes made in code, because toggled is emitted only
// when the tick really changes, not when the box is merely enabled or disabled.
void TPrintCopyDialog::OnPrintFrameClick() {
  edProjectDescription->setEnabled(chkPrintFrame->isChecked() && chkPrintFrame->isEnabled());
  lbProjectDescription->setEnabled(edProjectDescription->isEnabled());
  chkPrintProjectDirectory->setEnabled(edProjectDescription->isEnabled());
  UpdateCompanyLogoControls();
}

void TPrintCopyDialog::UpdateCompanyLogoControls() {
  const bool enabled = chkPrintFrame->isEnabled() && chkPrintFrame->isChecked();
  gbCompanyLogo->setEnabled(enabled);
  imgLogo->setEnabled(enabled);
  lbLogoSize->setEnabled(enabled);
  lbCompanyLogoCaption->setEnabled(enabled);
}

// Keeps the image at its full size and scales only the pixmap on the label. The 390 x 120 product
// logo appears 146 wide and just under 45 high, yet is saved and reported at 390 x 120. A null
// image clears both. The file and the size text are left to SaveShownLogo and UpdateLogoInfo.
void TPrintCopyDialog::ShowLogo(const QImage& image) {
  FShownLogo = image;
  if (image.isNull())
    imgLogo->clear();
  else
    imgLogo->setPixmap(
        QPixmap::fromImage(image).scaled(imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TPrintCopyDialog::UpdateLogoInfo() {
  if (!FShownLogo.isNull()) {
    QString text = Tr("%d x %d pixels");
    // The placeholders are filled one after the other: once the width has replaced the first "%d",
    // the same search finds the second, giving "390 x 120 pixels". A translated text that lacks a
    // placeholder is left as it is at that point, because a negative index is skipped.
    const qsizetype first = text.indexOf("%d");
    if (first >= 0) text.replace(first, 2, QString::number(FShownLogo.width()));
    const qsizetype second = text.indexOf("%d");
    if (second >= 0) text.replace(second, 2, QString::number(FShownLogo.height()));
    lbLogoSize->setText(text);
  } else
    lbLogoSize->setText("No logo selected");
}

// Without a logo nothing is written and an existing file stays. The conversion to RGB32 gives the
// bitmap a plain format without an alpha channel, whatever kind of picture was loaded.
void TPrintCopyDialog::SaveShownLogo() {
  if (FShownLogo.isNull()) return;
  FShownLogo.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(GetCompanyLogoFileName()), "BMP");
}

void TPrintCopyDialog::UseDefaultLogo() {
  ShowLogo(ProductLogoImage());
  SaveShownLogo();
  UpdateLogoInfo();
}

// An unreadable file touches neither the shown logo nor the saved one, and only the return value
// tells of it.
bool TPrintCopyDialog::ChooseLogoFile(const std::string& fileName) {
  const QImage image(QString::fromStdString(fileName));
  if (!image.isNull()) {
    ShowLogo(image);
    SaveShownLogo();
  }
  UpdateLogoInfo();
  return !image.isNull();
}

void TPrintCopyDialog::SetCompanyLogo(const QImage& logo) {
  if (logo.isNull()) return;
  // ShowLogo stores the image as given, and a QImage can refer to pixels that its creator owns.
  // The deep copy keeps the logo valid after the caller has released them.
  ShowLogo(logo.copy());
  SaveShownLogo();
  UpdateLogoInfo();
}

// Each element is optional: one that is absent leaves its control as it was, so a file with fewer
// entries still loads. Having a "Settings" root is enough for HasRememberedChoices to be true.
void TPrintCopyDialog::ReadRememberedChoices() {
  pugi::xml_document doc;
  if (!doc.load_file(FSettingsFile.c_str())) return;  // missing or damaged: the design choices stay
  const pugi::xml_node root = doc.child("Settings");
  FHasRememberedChoices = static_cast<bool>(root);
  auto readCheck = [&](const char* name, QCheckBox* box) {
    if (const pugi::xml_node node = root.child(name)) box->setChecked(node.text().as_bool());
  };
  readCheck("DrawFrame", chkPrintFrame);
  readCheck("WriteDirectory", chkPrintProjectDirectory);
  readCheck("Title", chkPrintTitle);
  readCheck("Legend", chkPrintLegend);
  readCheck("Rulers", chkPrintRulers);
  if (const pugi::xml_node node = root.child("Factor")) edtTextScaling->SetValue(node.text().as_double(150));
  // The logo is stored as base64 text of a PNG, so it fits into the XML. Data that does not decode
  // to a picture leaves FShownLogo null, and the constructor then falls back to the product logo.
  if (const pugi::xml_node node = root.child("Logo")) {
    const QByteArray png = QByteArray::fromBase64(node.text().get());
    QImage image;
    if (image.loadFromData(png, "PNG")) ShowLogo(image);
  }
  OnPrintFrameClick();
}

// Element names must agree with those in ReadRememberedChoices. The ticks are stored whether or
// not their boxes are enabled. The project description, the print range and the PDF file are not
// among the stored choices.
void TPrintCopyDialog::WriteRememberedChoices() const {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Settings");
  auto writeCheck = [&](const char* name, const QCheckBox* box) {
    root.append_child(name).text().set(box->isChecked() ? "true" : "false");
  };
  writeCheck("DrawFrame", chkPrintFrame);
  writeCheck("WriteDirectory", chkPrintProjectDirectory);
  writeCheck("Title", chkPrintTitle);
  writeCheck("Legend", chkPrintLegend);
  writeCheck("Rulers", chkPrintRulers);
  root.append_child("Factor").text().set(edtTextScaling->Value());
  if (!FShownLogo.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    FShownLogo.save(&buffer, "PNG");
    root.append_child("Logo").text().set(png.toBase64().constData());
  }
  if (!doc.save_file(FSettingsFile.c_str()))
    throw runtime::ERuntimeError("Cannot write to file \"" + FSettingsFile + "\"");
}

void TPrintCopyDialog::OnPrintClick() {
  // A printout to a file needs the file: asked for now when none was
  // chosen; cancelled, the dialog stays.
  if (PrintToFile() && PrintFileName().empty() && !ChoosePrintFile()) return;
  // Only print mode touches the printer. Going back to the system's printer clears the file name
  // along with the format, since a QPrinter that still has an output file name goes on printing to
  // that file.
  if (FPrinter != nullptr && !chkPrintToFile->isHidden()) {
    if (PrintToFile()) {
      FPrinter->setOutputFormat(QPrinter::PdfFormat);
      FPrinter->setOutputFileName(QString::fromStdString(PrintFileName()));
    } else {
      FPrinter->setOutputFileName(QString());
      FPrinter->setOutputFormat(QPrinter::NativeFormat);
    }
  }
  // ShowDefaultCheckBox hides and disables the box together, so a tick left in a hidden box writes
  // nothing.
  if (chkSetAsDefault->isChecked() && chkSetAsDefault->isEnabled()) WriteRememberedChoices();
  accept();
}

void TPrintCopyDialog::OnSetupClick() {
  lower();
  // The page of a PDF file is set up without a print system.
  if (!IsPrinterAvailable() && !PrintToFile()) {
    QMessageBox::critical(this, Tr("Error"), Tr("There is no default printer available."));
    return;
  }
  try {
    // The page set up here is the one printed on.
    QPrinter own;
    QPrinter& printer = FPrinter != nullptr ? *FPrinter : own;
    if (PrintToFile()) printer.setOutputFormat(QPrinter::PdfFormat);
    QPageSetupDialog setup(&printer, this);
    setup.exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(this, Tr("Error"), QString::fromStdString(runtime::TranslateUiText(e.what())));
  }
  // Back in front once the setup is done: without a window manager that
  // keeps it above its owner the lowered dialog would stay hidden.
  raise();
  activateWindow();
}

// Only the pointer is stored. A null pointer is allowed: OnPrintClick then sets no printer and
// OnSetupClick uses its own. A printer without a PDF file name leaves the present choice of file
// as it is.
void TPrintCopyDialog::SetPrinter(QPrinter* printer) {
  FPrinter = printer;
  if (printer != nullptr && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
    chkPrintToFile->setChecked(true);
    edPrintFile->setText(printer->outputFileName());
  }
  UpdatePrintFileControls();
}

// A tick in the hidden row does not count, so copy and export never ask for a PDF file.
bool TPrintCopyDialog::PrintToFile() const { return !chkPrintToFile->isHidden() && chkPrintToFile->isChecked(); }

std::string TPrintCopyDialog::PrintFileName() const { return edPrintFile->text().toStdString(); }

bool TPrintCopyDialog::ChoosePrintFile() {
  // Made before the dialog, which uses it until its end.
  TPrintFileIconProvider types;
  QFileDialog dialog(this, Tr("Print to file"), QString(), Tr("PDF files (*.pdf)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's own dialog, which asks before it replaces a file, on every
  // desktop alike.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&types);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // The folder of the proposal when it is an ordinary one, else the
  // user's documents: never a special folder of the system, nor a folder
  // that is not there.
  const std::string proposal = !PrintFileName().empty() ? PrintFileName() : FPrintFileProposal;
  const QFileInfo proposed(QString::fromStdString(proposal));
  // Without this test a bare name such as "plot.pdf" would resolve against the current working
  // directory. The folder stays empty instead and DefaultPrintFolder is used, while
  // "/data/plots/plot.pdf" starts in "/data/plots" if that is an ordinary folder.
  const bool inFolder = proposal.find('/') != std::string::npos;
  const std::string folder = inFolder ? proposed.absolutePath().toStdString() : std::string();
  // The folder is set before the file is selected, because the bare file name is taken relative to
  // the folder the dialog then shows.
  dialog.setDirectory(QString::fromStdString(IsOrdinaryFolder(folder) ? folder : DefaultPrintFolder()));
  if (!proposal.empty()) dialog.selectFile(proposed.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  edPrintFile->setText(dialog.selectedFiles().front());
  chkPrintToFile->setChecked(true);
  return true;
}

void TPrintCopyDialog::UpdatePrintFileControls() {
  // Without a printer of the system a file is the only way to print.
  const bool printers = IsPrinterAvailable();
  // Ticking the box emits toggled, which runs this method once more from within. The nested run
  // finds the box already ticked, so no further signal follows and the recursion ends there.
  if (!printers) chkPrintToFile->setChecked(true);
  chkPrintToFile->setEnabled(printers);
  chkPrintToFile->setToolTip(printers ? Tr("Writes the printout to a PDF file instead of the printer")
                                      : Tr("No printer is set up on this computer: the printout goes to a PDF file"));
  edPrintFile->setEnabled(chkPrintToFile->isChecked());
  btnPrintFile->setEnabled(chkPrintToFile->isChecked());
}

bool TPrintCopyDialog::IsPrinterAvailable() { return !QPrinterInfo::availablePrinters().isEmpty(); }

// The print range is always taken over, but settings that report IsDefault stop there, which
// leaves the remembered choices in the other boxes. A null pointer changes nothing.
void TPrintCopyDialog::LoadSettings(const TPrintSettings* settings) {
  if (!settings) return;
  SetPrintRange(settings->GetPrintAllWindows() ? prAllWindows : prActiveWindow);
  if (settings->IsDefault()) return;
  chkPrintRulers->setChecked(settings->GetDrawRulers());
  chkPrintLegend->setChecked(settings->GetDrawLegend());
  chkPrintFrame->setChecked(settings->GetDrawFrame());
  chkPrintProjectDirectory->setChecked(settings->GetWriteProjectDirectory());
  chkPrintTitle->setChecked(settings->GetDrawTitle());
  UpdateCompanyLogoControls();
}

// Stores the bare ticks, even of disabled boxes, unlike PrintTitle and its neighbours, which also
// ask whether the box is enabled.
void TPrintCopyDialog::SaveSettings(TPrintSettings* settings) const {
  if (!settings) return;
  settings->SetDrawRulers(chkPrintRulers->isChecked());
  settings->SetDrawLegend(chkPrintLegend->isChecked());
  settings->SetDrawTitle(chkPrintTitle->isChecked());
  settings->SetPrintAllWindows(rbPrintAllWindows->isChecked());
  settings->SetDrawFrame(chkPrintFrame->isChecked());
  settings->SetWriteProjectDirectory(chkPrintProjectDirectory->isChecked());
  settings->SetDescription(ProjectDescription());
}

void TPrintCopyDialog::EnablePrintRangeControls(bool activeWindowEnabled, bool allWindowsEnabled) {
  rbPrintActiveWindow->setEnabled(activeWindowEnabled);
  rbPrintAllWindows->setEnabled(allWindowsEnabled);
}

void TPrintCopyDialog::EnableLayoutControls(bool titleEnabled, bool legendEnabled, bool rulersEnabled) {
  chkPrintTitle->setEnabled(titleEnabled);
  chkPrintLegend->setEnabled(legendEnabled);
  chkPrintRulers->setEnabled(rulersEnabled);
}

void TPrintCopyDialog::EnableFrameOptionsControls(bool frameEnabled, bool projectDirectoryEnabled,
                                                  bool descriptionEnabled) {
  chkPrintFrame->setEnabled(frameEnabled);
  // Must come before the lines below: it sets the same three controls from the frame box, and the
  // caller's flags are meant to override that. The next toggle of the frame box derives them
  // afresh.
  OnPrintFrameClick();
  chkPrintProjectDirectory->setEnabled(projectDirectoryEnabled);
  edProjectDescription->setEnabled(descriptionEnabled);
  lbProjectDescription->setEnabled(descriptionEnabled);
}

void TPrintCopyDialog::CheckFrameOptionsControls(bool frameChecked, bool projectDirectoryChecked) {
  chkPrintFrame->setChecked(frameChecked);
  chkPrintProjectDirectory->setChecked(projectDirectoryChecked);
}

void TPrintCopyDialog::CheckLayoutControls(bool titleChecked, bool legendChecked, bool rulersChecked) {
  chkPrintTitle->setChecked(titleChecked);
  chkPrintLegend->setChecked(legendChecked);
  chkPrintRulers->setChecked(rulersChecked);
}

void TPrintCopyDialog::ShowDefaultCheckBox(bool value) {
  chkSetAsDefault->setVisible(value);
  chkSetAsDefault->setEnabled(value);
}

std::string TPrintCopyDialog::ProjectDescription() const { return edProjectDescription->text().toStdString(); }
void TPrintCopyDialog::SetProjectDescription(const std::string& value) {
  edProjectDescription->setText(QString::fromStdString(value));
}
bool TPrintCopyDialog::PrintFrame() const { return chkPrintFrame->isChecked(); }
void TPrintCopyDialog::SetPrintFrame(bool value) {
  chkPrintFrame->setChecked(value);
  OnPrintFrameClick();
}
// Here and in the title, legend and rulers getters a tick counts only while its box is enabled.
// Turning the frame off disables this box, so its tick is kept but has no effect until the frame
// is back.
bool TPrintCopyDialog::PrintProjectDirectory() const {
  return chkPrintProjectDirectory->isChecked() && chkPrintProjectDirectory->isEnabled();
}
bool TPrintCopyDialog::PrintTitle() const { return chkPrintTitle->isChecked() && chkPrintTitle->isEnabled(); }
bool TPrintCopyDialog::PrintLegend() const { return chkPrintLegend->isChecked() && chkPrintLegend->isEnabled(); }
bool TPrintCopyDialog::PrintRulers() const { return chkPrintRulers->isChecked() && chkPrintRulers->isEnabled(); }
bool TPrintCopyDialog::PrintCompanyLogo() const {
  return !FShownLogo.isNull() && chkPrintFrame->isChecked() && chkPrintFrame->isEnabled();
}
TPrintRange TPrintCopyDialog::PrintRange() const {
  return rbPrintActiveWindow->isChecked() ? prActiveWindow : prAllWindows;
}
void TPrintCopyDialog::SetPrintRange(TPrintRange value) {
  // Radio buttons in one group exclude each other, and Qt ignores unchecking the one that is
  // checked. Going from active to all windows, the first call therefore does nothing and the
  // second switches both. The other way round, the first call already does it all.
  rbPrintActiveWindow->setChecked(value == prActiveWindow);
  rbPrintAllWindows->setChecked(value == prAllWindows);
}
// In the default rounding mode a half goes to the even neighbour: 112.5 gives 112 and 113.5 gives
// 114.
int TPrintCopyDialog::TextScale() const { return static_cast<int>(std::nearbyint(edtTextScaling->Value())); }
void TPrintCopyDialog::SetTextScale(int value) { edtTextScaling->SetValue(value); }

// QDialog would answer Return by pressing the default button. Here it moves the focus on instead,
// so finishing an entry in a field does not start the printout. Other keys, such as Escape for
// cancel, keep their usual meaning.
void TPrintCopyDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TPrintCopyDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The description field is enabled only if the frame is to be drawn or the caller enabled it,
  // and otherwise the focus stays where Qt puts it.
  if (edProjectDescription->isEnabled()) edProjectDescription->setFocus();
}

}  // namespace vrk::reports::gui
