// SPDX-License-Identifier: MIT
#include "ui/helpform.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QVBoxLayout>

namespace tilearea {

// Shows the guide in a text browser that fills the window, and decides for each clicked link where
// it goes. OpenGuide sets the page; FollowLink resolves a click against it, keeps local files in
// the browser and passes the rest to openExternal.
THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpForm"));
  setWindowTitle(tr("Tile an area: user guide"));
  resize(720, 640);
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("Browser"));
  // Links within the guide move in it; others go to the desktop (FollowLink).
  Browser->setOpenLinks(false);
  connect(Browser, &QTextBrowser::anchorClicked, this, &THelpForm::FollowLink);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Browser);
  openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  // Closed from the keyboard as well as by its close box.
  for (const QKeySequence& key : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
}

QString THelpForm::OpenGuide(const QString& file) {
  QFile guide(file);
  // Opened only to learn whether it can be read, since setSource returns no error.
  if (!guide.open(QIODevice::ReadOnly)) return guide.errorString();
  guide.close();
  // An absolute path gives relative links a full base to resolve against, and HtmlResource sets
  // the type whatever the file's extension.
  Browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()), QTextDocument::HtmlResource);
  return QString();
}

void THelpForm::FollowLink(const QUrl& link) {
  // A bare "#tiles" becomes the current page with that fragment, still a local file, so it stays
  // in the browser.
  const QUrl url = Browser->source().resolved(link);
  if (url.isLocalFile()) {
    Browser->setSource(url);
    return;
  }
  if (openExternal && openExternal(url)) return;
  if (showMessage) showMessage(tr("%1 could not be opened: no program to open it answered.").arg(url.toString()));
}

}  // namespace tilearea
