// The main window on the offscreen platform, with its seams replaced: messages are
// collected and the file dialog answers with a name the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/mainwindow.h"

namespace desktoptest {

using Row = std::array<std::string, 5>;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    form = std::make_unique<tilearea::TForm1>();
    form->showMessage = [this](const QString& text) { messages.push_back(text); };
    form->openUrl = [](const QUrl&) {};
    form->runFileDialog = [this](tilearea::TFileDialog& d) {
      ++dialogs;
      if (!answer) return false;
      d.FileName = *answer;
      if (answerFilter) d.SelectedFilter = *answerFilter;
      return true;
    };
    form->CreateDialogs();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->FormActivate();
  }

  void SetTable(const std::vector<Row>& rows, int64_t height, int64_t width) {
    form->Tilegrid->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
      for (int c = 0; c < 5; ++c) form->Tilegrid->SetCell(c, static_cast<int>(r) + 1, rows[r][static_cast<size_t>(c)]);
    form->AreaHeightEdit->SetValue(height);
    form->AreaWidthEdit->SetValue(width);
  }

  void ClickFind() { QTest::mouseClick(form->GetNextBtn, Qt::LeftButton); }
  void During(int ms, std::function<void()> f) { QTimer::singleShot(ms, form.get(), std::move(f)); }

  std::unique_ptr<tilearea::TForm1> form;
  std::vector<QString> messages;
  int dialogs = 0;
  std::unique_ptr<QString> answer;        // the file dialog's name; none: cancelled
  std::unique_ptr<QString> answerFilter;  // the filter the user picked
};

}  // namespace desktoptest
