// SPDX-License-Identifier: MIT
// THelpForm: the program's own window for the user guide, so that the guide opens
// on every machine, with or without a web browser.
#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace tilearea {

class THelpForm : public QWidget {
  Q_OBJECT
 public:
  explicit THelpForm(QWidget* parent = nullptr);

  QTextBrowser* Browser = nullptr;

  // Shows the guide at `file`; returns an error message (empty on success) when
  // the file cannot be read, and then changes nothing.
  QString OpenGuide(const QString& file);

  // Opens a link to outside the guide (a web address, a mail address) with the
  // desktop's handler; false when that failed. Replaced by tests.
  std::function<bool(const QUrl& url)> openExternal;
  // Shows a message (a link that could not be opened); replaced by the main window.
  std::function<void(const QString& text)> showMessage;

 private:
  void FollowLink(const QUrl& url);
};

}  // namespace tilearea
