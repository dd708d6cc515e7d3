// SPDX-License-Identifier: MIT
// TForm1's Help menu (the user guide, on F1 too, and the About box) and the credit
// line, which opens the home page or else shows the user guide in the help window,
// and the files the program ships beside it or installed: the user guide and the
// sample tile set.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <string>

#include "about/about.h"
#include "ui/helpform.h"
#include "ui/mainwindow.h"
#include "ui/shipped_file.h"

#ifndef TILEAREA_GUIDE_RELPATH
#define TILEAREA_GUIDE_RELPATH "../share/doc/tilearea"
#endif
#ifndef TILEAREA_DATA_RELPATH
#define TILEAREA_DATA_RELPATH "../share/tilearea"
#endif

namespace tilearea {

namespace {

constexpr const char* kGuideName = "tilearea-guide.html";

}  // namespace

void TForm1::BuildHelpMenu() {
  Help1 = MainMenu1->addMenu(tr("&Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  UserGuide1 = Help1->addAction(tr("&User Guide"));
  UserGuide1->setObjectName(QStringLiteral("UserGuide1"));
  UserGuide1->setShortcut(QKeySequence(QKeySequence::HelpContents));
  if (UserGuide1->shortcut().isEmpty()) UserGuide1->setShortcut(QKeySequence(Qt::Key_F1));
  connect(UserGuide1, &QAction::triggered, this, [this] { Guard([this] { ShowGuide(); }); });
  Help1->addSeparator();
  About1 = Help1->addAction(tr("&About Tile an area"));
  About1->setObjectName(QStringLiteral("About1"));
  About1->setMenuRole(QAction::AboutRole);
  connect(About1, &QAction::triggered, this, [this] { Guard([this] { About1Click(); }); });
  showAbout = [this](const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
}

QString TForm1::AboutText() {
  // The licence's notice as one paragraph, which the box wraps to its width.
  const QString licence = tr(about::kLicense).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return tr("%1\nVersion %2\n\nCovers an area exactly with rectangular tiles.\n\n%3\n%4")
      .arg(tr("Tile an area"), QString::fromLatin1(about::kVersion), QString::fromLatin1(about::kCopyright), licence);
}

void TForm1::About1Click() {
  WhileWaiting([this] { showAbout(tr("About Tile an area"), AboutText()); });
}

std::string TForm1::StartupSampleFile() { return ShippedFile("sample.til", TILEAREA_DATA_RELPATH); }

QString TForm1::GuideFile() { return QFile::decodeName(ShippedFile(kGuideName, TILEAREA_GUIDE_RELPATH).c_str()); }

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
  ShowMessage(tr("The home page could not be opened: no web browser answered.\n%1\n"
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
    ShowMessage(tr("The user guide could not be opened: %1\n%2").arg(error, QDir::toNativeSeparators(file)));
    return;
  }
  HelpForm->show();
  HelpForm->raise();
  HelpForm->activateWindow();
}

}  // namespace tilearea
