// TForm1's credit line, which opens the home page or else shows the user guide in
// the help window, and the files the program ships beside it or installed: the user
// guide and the sample tile set.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ui/helpform.h"
#include "ui/mainwindow.h"

#ifndef TILEAREA_GUIDE_RELPATH
#define TILEAREA_GUIDE_RELPATH "../share/doc/tilearea"
#endif
#ifndef TILEAREA_DATA_RELPATH
#define TILEAREA_DATA_RELPATH "../share/tilearea"
#endif

namespace tilearea {

namespace {

constexpr const char* kGuideName = "tilearea-guide.html";

// A file the program ships: `name` beside the program, or else in the installed
// folder `installedDir` (relative to the program's); the first of them when neither
// exists.
QString ShippedFile(const QString& name, const QString& installedDir) {
  const QDir dir(QCoreApplication::applicationDirPath());
  const QString beside = dir.filePath(name);
  const QString installed = QDir::cleanPath(dir.filePath(installedDir + QLatin1Char('/') + name));
  return QFileInfo::exists(beside) || !QFileInfo::exists(installed) ? beside : installed;
}

}  // namespace

QString TForm1::StartupSampleFile() {
  return ShippedFile(QStringLiteral("sample.til"), QStringLiteral(TILEAREA_DATA_RELPATH));
}

QString TForm1::GuideFile() {
  return ShippedFile(QString::fromLatin1(kGuideName), QStringLiteral(TILEAREA_GUIDE_RELPATH));
}

QUrl TForm1::HomePageUrl() const {
  return HomePage.isEmpty() ? QUrl::fromLocalFile(GuideFile()) : QUrl::fromUserInput(HomePage);
}

void TForm1::StaticText1Click() {
  if (HomePage.isEmpty()) {
    ShowGuide();
    return;
  }
  const QUrl url = HomePageUrl();
  if (openUrl(url)) return;
  ShowMessage(QStringLiteral("The home page could not be opened: no web browser answered.\n%1\n"
                             "The user guide opens instead.")
                  .arg(url.toString()));
  ShowGuide();
}

void TForm1::ShowGuide() {
  if (!HelpForm) {
    HelpForm = new THelpForm(this);
    HelpForm->openExternal = [this](const QUrl& url) { return openUrl(url); };
    HelpForm->showMessage = [this](const QString& text) { ShowMessage(text); };
  }
  const QString file = GuideFile();
  const QString error = HelpForm->OpenGuide(file);
  if (!error.isEmpty()) {
    ShowMessage(
        QStringLiteral("The user guide could not be opened: %1\n%2").arg(error, QDir::toNativeSeparators(file)));
    return;
  }
  HelpForm->show();
  HelpForm->raise();
  HelpForm->activateWindow();
}

}  // namespace tilearea
