#pragma once
// The options of one printout: which parts of the plot layout are drawn
// (title, legend, rulers), whether the plot frame is drawn with the project
// directory and the company logo, one window or all, and the project
// description written into the frame.
//
// The accessors are virtual so that a subclass can redirect them (an opened
// project lets groups of outputs fall back to a master object).
// DefaultPrintSettings() holds the defaults and never changes. Main thread
// only.

#include <string>

namespace vrk::reports {

class TPrintSettings {
 public:
  TPrintSettings() { ResetFields(); }
  virtual ~TPrintSettings() = default;
  TPrintSettings(const TPrintSettings&) = delete;
  TPrintSettings& operator=(const TPrintSettings&) = delete;

  virtual std::string GetDescription() const { return FDescription; }
  virtual bool GetDrawCompanyLogo() const { return FDrawCompanyLogo; }
  virtual bool GetDrawFrame() const { return FDrawFrame; }
  virtual bool GetDrawLegend() const { return FDrawLegend; }
  virtual bool GetDrawRulers() const { return FDrawRulers; }
  virtual bool GetDrawTitle() const { return FDrawTitle; }
  virtual bool GetPrintAllWindows() const { return FPrintAllWindows; }
  virtual bool GetWriteProjectDirectory() const { return FWriteProjectDirectory; }
  virtual void SetDescription(const std::string& value) { FDescription = value; }
  virtual void SetDrawCompanyLogo(bool value) { FDrawCompanyLogo = value; }
  virtual void SetDrawFrame(bool value) { FDrawFrame = value; }
  virtual void SetDrawLegend(bool value) { FDrawLegend = value; }
  virtual void SetDrawRulers(bool value) { FDrawRulers = value; }
  virtual void SetDrawTitle(bool value) { FDrawTitle = value; }
  virtual void SetPrintAllWindows(bool value) { FPrintAllWindows = value; }
  virtual void SetWriteProjectDirectory(bool value) { FWriteProjectDirectory = value; }
  // Copies the eight fields (not through the accessors).
  virtual void Assign(const TPrintSettings& source);
  // Rulers off, legend, frame, project directory and title on, one window,
  // no company logo, empty description.
  virtual void Reset() { ResetFields(); }

  // All eight fields equal those of DefaultPrintSettings() (the description
  // compared exactly).
  bool IsDefault() const;

 private:
  void ResetFields();

  bool FDrawRulers = false;
  bool FDrawLegend = true;
  bool FDrawFrame = true;
  bool FPrintAllWindows = false;
  bool FWriteProjectDirectory = true;
  bool FDrawCompanyLogo = false;
  std::string FDescription;
  bool FDrawTitle = true;
};

const TPrintSettings& DefaultPrintSettings();

// The per-user data folder of the output program: "$XDG_DATA_HOME/Gorvan/
// Output/" (else "~/.local/share/Gorvan/Output/"), created when missing.
std::string OutputDataFolder();
// OutputDataFolder() + "companylogo.bmp": the company logo the print dialog
// writes and the plot frame reads.
std::string GetCompanyLogoFileName();
// OutputDataFolder() + identifier + ".settings.xml": the remembered choices
// of the print dialog in one mode ("Print", "Copy", "Export").
std::string PrintDialogSettingsFileName(const std::string& settingsIdentifier);

enum TPrintRange { prActiveWindow, prAllWindows };
enum TPrintCopyMode { pcPrint, pcCopy, pcExport };

}  // namespace vrk::reports
