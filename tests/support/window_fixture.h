// SPDX-License-Identifier: MIT
// The main window for the tests, on the offscreen platform, with its seams replaced
// (through TForm1Access, `in`, which reaches inside it):
// messages and the addresses the credit line opens are collected, the file dialog
// answers from a queue the test fills (an empty queue or an empty name: cancelled)
// and records how it was asked, and so does the question before unsaved changes are
// thrown away. The settings go to a folder of the test's own. The four dialogs are
// created as at start-up.
//
// TestWindow holds it for tests that drive it their own way (the soak run, a start-up
// with a file beside the program); WindowTest is the fixture of the window tests: it
// shows the window, runs the start-up steps and, at the end, checks that no search
// left the hour-glass on.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLocale>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/form_access.h"
#include "ui/mainwindow.h"

namespace windowtest {

using Row = std::array<std::string, 5>;

class TestWindow {
 public:
  struct FileAnswer {
    QString name;    // empty: the user cancels
    QString filter;  // the filter the user picked; empty: as the dialog had it
  };

  // `settingsFile`: where the window keeps its settings; by default a file of the
  // test's own, so that no test sees another's settings or the developer's.
  explicit TestWindow(const QString& settingsFile = {}) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    form = std::make_unique<tilearea::TForm1>();
    in = std::make_unique<tilearea::TForm1Access>(*form);
    in->SettingsFile = settingsFile.isEmpty() ? settingsDir.filePath(QStringLiteral("tilearea.conf")) : settingsFile;
    ownFileDialog = in->runFileDialog;
    ownAskSaveChanges = in->askSaveChanges;
    in->showMessage = [this](const QString& text) { messages.push_back(text); };
    in->askSaveChanges = [this](const QString& name) {
      questions.push_back(name);
      if (saveAnswers.empty()) return SaveAnswer::Discard;
      const auto answer = saveAnswers.front();
      saveAnswers.pop_front();
      return answer;
    };
    in->offerSaveAs = [this](const QString& text) {
      saveAsOffers.push_back(text);
      return acceptSaveAs;
    };
    in->askDiskChange = [this](const QString& text, tiling::DiskChange) {
      diskQuestions.push_back(text);
      if (diskAnswers.empty()) return DiskAnswer::Overwrite;
      const auto answer = diskAnswers.front();
      diskAnswers.pop_front();
      return answer;
    };
    in->openUrl = [this](const QUrl& url) {
      urls.push_back(url);
      return browserAnswers;
    };
    in->runFileDialog = [this](tilearea::TFileDialog& d) {
      fileDialogs.push_back(d);
      if (fileAnswers.empty()) return false;
      const FileAnswer answer = fileAnswers.front();
      fileAnswers.pop_front();
      if (answer.name.isEmpty()) return false;
      d.FileName = answer.name;
      if (!answer.filter.isEmpty()) d.SelectedFilter = answer.filter;
      return true;
    };
    form->CreateDialogs();
  }

  // Shows the window and runs the start-up steps (there is no sample.til beside the
  // test programs, so nothing is loaded).
  void Start() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->FormActivate();
  }

  // The tile rows (row 0, the header, stays) and the area in length units.
  void SetRows(const std::vector<Row>& rows) {
    form->Tilegrid->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
      for (int c = 0; c < 5; ++c) form->Tilegrid->SetCell(c, static_cast<int>(r) + 1, rows[r][static_cast<size_t>(c)]);
  }
  void SetTable(const std::vector<Row>& rows, int64_t height, int64_t width) {
    SetRows(rows);
    form->AreaHeightEdit->SetValue(height);
    form->AreaWidthEdit->SetValue(width);
  }
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    for (int r = 1; r < form->Tilegrid->RowCount(); ++r) {
      Row row;
      for (int c = 0; c < 5; ++c) row[static_cast<size_t>(c)] = form->Tilegrid->Cell(c, r);
      rows.push_back(row);
    }
    return rows;
  }

  // The held patterns as SaveFigList shows them.
  QString HeldLabel(int row) const { return in->HeldLabel(row); }
  QRect HeldRect(int row) const { return form->SaveFigList->visualRect(HeldIndex(row)); }
  QModelIndex HeldIndex(int row) const { return in->Document().HeldRows()->index(row); }
  int CurrentHeld() const { return form->SaveFigList->currentIndex().row(); }
  bool HeldSelected(int row) const { return form->SaveFigList->selectionModel()->isSelected(HeldIndex(row)); }
  // Selects a row as the keyboard does (row -1: none).
  // Selects held pattern `row` as a click would, also when it is selected already
  // (holding selects the pattern just held).
  void SelectHeld(int row) {
    form->SaveFigList->setCurrentIndex(QModelIndex());
    form->SaveFigList->setCurrentIndex(HeldIndex(row));
  }

  // Chooses "Open Tile Set" (or "Save As...") and answers its dialog with `path`.
  void Open(const QString& path) {
    fileAnswers = {{path, {}}};
    form->OpenTileSet1->trigger();
  }
  void SaveAs(const QString& path) {
    fileAnswers = {{path, {}}};
    form->SaveAs1->trigger();
  }
  void ClickFind() { QTest::mouseClick(form->GetNextBtn, Qt::LeftButton); }
  // Runs `f` from the event loop after `ms` milliseconds: inside a running search,
  // once it lets events through.
  void During(int ms, std::function<void()> f) { QTimer::singleShot(ms, form.get(), std::move(f)); }

  // The messages shown, one line, for failure output.
  std::string MessagesText() const {
    std::string text;
    for (const QString& m : messages) text += (text.empty() ? "" : "; ") + m.toStdString();
    return text;
  }

  using SaveAnswer = tilearea::TForm1Access::SaveAnswer;
  using DiskAnswer = tilearea::TForm1Access::DiskAnswer;

  QTemporaryDir settingsDir;
  std::unique_ptr<tilearea::TForm1> form;
  std::unique_ptr<tilearea::TForm1Access> in;                 // what the tests reach inside it
  std::function<bool(tilearea::TFileDialog&)> ownFileDialog;  // the window's own
  std::function<SaveAnswer(const QString&)> ownAskSaveChanges;
  // "Save changes to <name>?": the names asked about, and the answers given in turn
  // (Discard once they run out, as the window did before it asked).
  std::vector<QString> questions;
  std::deque<SaveAnswer> saveAnswers;
  // Save As offered after a failed Save: the texts, and the answer.
  std::vector<QString> saveAsOffers;
  bool acceptSaveAs = false;
  // Before Save writes over a file changed or deleted on disk: the questions, and the
  // answers in turn (Overwrite once they run out, as the window did before it asked).
  std::vector<QString> diskQuestions;
  std::deque<DiskAnswer> diskAnswers;
  std::vector<QString> messages;
  std::vector<QUrl> urls;
  bool browserAnswers = true;  // what opening an address in the browser returns
  std::deque<FileAnswer> fileAnswers;
  std::vector<tilearea::TFileDialog> fileDialogs;  // every file dialog run, as it was asked
};

class WindowTest : public ::testing::Test, public TestWindow {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hour-glass was left on"; }
};

}  // namespace windowtest
