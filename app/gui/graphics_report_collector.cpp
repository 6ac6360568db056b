/*
 * Runs an external program, splits what it printed into lines and joins them with the render
 * settings and the OpenGL support list into one clipboard text. A program that fails gives an
 * empty list, so the report is still built and copied.
 */
#include "app/gui/graphics_report_collector.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

#include "app/graphics_report.h"

namespace vrk::app {

namespace {
constexpr int kGlxInfoTimeoutMs = 10000;
}  // namespace

std::vector<std::string> SystemInformationLines(const std::string& program, const std::vector<std::string>& arguments,
                                                int timeoutMs) {
  QProcess process;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  process.start(QString::fromStdString(program), list);
  if (!process.waitForStarted(timeoutMs)) return {};
  // Each wait has the full time-out to itself: with 10000 ms the caller can be held for 20
  // seconds, plus one more after the kill.
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(1000);
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  std::vector<std::string> lines;
  const QString text = QString::fromLocal8Bit(process.readAllStandardOutput());
  // Output "a\nb\n" splits into "a", "b" and an empty string; the loop at the end drops such empty
  // lines, while blank lines in between stay.
  for (const QString& line : text.split('\n')) {
    QString trimmed = line;
    if (trimmed.endsWith('\r')) trimmed.chop(1);
    lines.push_back(trimmed.toStdString());
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void CopyGraphicsCardInformationToClipboard() {
  const plot::TOpenGLRenderSettings settings;
  const std::vector<std::string> lines =
      GraphicsReportLines(settings.AAMode(), settings.HardwareMode(), plot::GetOpenGLSupport().GetOpenGlSupportList(),
                          SystemInformationLines("glxinfo", {"-B"}, kGlxInfoTimeoutMs));
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace vrk::app
