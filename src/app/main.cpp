// SPDX-License-Identifier: MIT
// The program's entry: the command line, then the main window and its four dialogs,
// hidden; the event loop shows the main window, whose activation runs the start-up
// steps (which open the file named on the command line, or else the sample).
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <iostream>
#include <string>
#include <vector>

#include "about/about.h"
#include "app/command_line.h"
#include "ui/mainwindow.h"
#include "ui/translations.h"

namespace {

// Prints `text` on stdout; 0, or 2 when it could not be written in full.
int Print(const std::string& text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << "tilearea: cannot write the output\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using tilearea::CommandLine;
  const CommandLine early = tilearea::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (early.action == CommandLine::Action::Help) return Print(tilearea::kCommandLineUsage);
  if (early.action == CommandLine::Action::Version) return Print(tilearea::about::VersionText("tilearea"));

  QApplication app(argc, argv);  // takes Qt's own options out of argc and argv
  QApplication::setApplicationName(QStringLiteral("Tile an area"));
  QApplication::setApplicationVersion(QString::fromLatin1(tilearea::about::kVersion));
  // The windows in the system's language where the program has a translation for
  // it; the command line's texts above and below stay English, as tilefill's do.
  tilearea::InstallTranslations(app);
  const CommandLine line = tilearea::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action == CommandLine::Action::Error) {
    std::cerr << "tilearea: " << line.error << '\n' << tilearea::kCommandLineUsage;
    return 2;
  }

  tilearea::TForm1 Form1;
  if (!line.file.empty()) Form1.StartupFile = QFileInfo(QFile::decodeName(line.file.c_str())).absoluteFilePath();
  Form1.CreateDialogs();
  // Where it was when it last closed; else centred on the screen when first shown.
  const QScreen* screen = Form1.screen();
  if (!Form1.RestorePlacement() && screen) {
    const QRect area = screen->availableGeometry();
    Form1.move(area.center() - QPoint(Form1.width() / 2, Form1.height() / 2));
  }
  Form1.show();
  Form1.activateWindow();
  return QApplication::exec();
}
