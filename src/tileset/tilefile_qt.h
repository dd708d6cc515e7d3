// The tile file commands' contact with the desktop: writing a file so that the old
// one survives a failed write, and the file dialogs behind a seam that tests replace.
#pragma once

#include <QPointer>
#include <QString>
#include <QFileDialog>
#include <optional>
#include <string_view>

class QWidget;

namespace tilearea {

// Writes `bytes` to a temporary file beside `path` and only when every byte is
// written puts it in place of `path`. On failure `path` is left as it was and
// tiling::Error is thrown with the message of tiling::FileErrorMessage ("Invalid
// filename" for a missing folder, "File access denied" for a folder, "Disk full"...).
void WriteFileReplacing(const QString& path, std::string_view bytes);

// Asks the user for file names. The program uses TQtFileDialogs; tests answer with
// names of their own.
class TFileDialogs {
 public:
  virtual ~TFileDialogs() = default;
  // The name confirmed in an open dialog that starts in `dir` and lists the files
  // that `filter` ("Tile File (*.til)") names; nothing when cancelled. The name
  // need not be that of an existing file.
  virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& dir, const QString& filter) = 0;
  // The name confirmed in a save dialog without a filter or default extension,
  // after the user agreed to replace a file that exists; nothing when cancelled.
  virtual std::optional<QString> SaveFileName(QWidget* parent) = 0;
};

// Qt's own (not the desktop's native) file dialogs, so that they look the same
// everywhere and can be driven from scripts. Each dialog is kept between uses and so
// remembers the folder last browsed to; the open dialog moves to `dir` only when the
// folder it is given changes.
class TQtFileDialogs : public TFileDialogs {
 public:
  TQtFileDialogs();
  ~TQtFileDialogs() override;
  std::optional<QString> OpenFileName(QWidget* parent, const QString& dir, const QString& filter) override;
  std::optional<QString> SaveFileName(QWidget* parent) override;

 private:
  // Owned by the parent widget they were made for, or by this object.
  QPointer<QFileDialog> open_;
  QPointer<QFileDialog> save_;
  QString openDir_;
};

}  // namespace tilearea
