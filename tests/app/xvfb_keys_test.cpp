// SPDX-License-Identifier: MIT
// Real keys through a real X server (Xvfb with openbox, keys sent by xdotool through
// the XTEST extension): what the offscreen platform cannot show, since there Qt
// Test hands key events to a widget directly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printing/preview.h"
#include "printing/printlayout.h"
#include "support/window_fixture.h"
#include "tileset/tileform.h"
#include "ui/jointform.h"
#include "ui/mainwindow.h"
#include "ui/maxrunform.h"

namespace {

// Presses keys as a user would; the events reach whichever window has the focus.
void Press(const QStringList& keys) {
  QStringList args{"key", "--delay", "40"};
  args += keys;
  ASSERT_EQ(QProcess::execute("xdotool", args), 0) << "xdotool failed";
}

// Waits until the X server gives the keyboard focus to `window` (the window
// manager does that a little after the window is shown), so that keys pressed now
// reach it.
bool WaitForXFocus(QWidget* window) {
  const WId id = window->winId();
  return QTest::qWaitFor(
      [id] {
        QProcess query;
        query.start("xdotool", {"getwindowfocus"});
        query.waitForFinished();
        return query.readAllStandardOutput().trimmed().toULongLong() == id;
      },
      8000);
}

constexpr int kStillOpen = 42;  // the result a dialog gets when the keys did nothing

// Opens `dialog` modally, focuses the widget `focus` picks once the dialog is
// active, presses `keys` and returns the dialog's result; a dialog still open after
// some seconds is closed with kStillOpen.
int PressInDialog(QDialog& dialog, const std::function<QWidget*()>& focus, const QStringList& keys) {
  QTimer::singleShot(0, &dialog, [&] {
    // Opened by no key or click, the first window would not be given the focus.
    if (!QTest::qWaitForWindowExposed(&dialog)) return;
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog) || !WaitForXFocus(&dialog)) return;
    if (QWidget* w = focus()) w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    Press(keys);
  });
  QTimer stillOpen;
  stillOpen.setSingleShot(true);
  QObject::connect(&stillOpen, &QTimer::timeout, &dialog, [&] {
    if (dialog.isVisible()) dialog.done(kStillOpen);
  });
  stillOpen.start(8000);
  return dialog.exec();
}

// Escape closes every dialog from every field, the number fields included.
TEST(RealKeys, EscapeClosesEveryDialogFromAnyField) {
  tilearea::TTileForm tile;
  tilearea::TMaxRunForm maxRun;
  tilearea::TPrintLayoutForm layout;
  tilearea::TJointForm joint;
  tilearea::TPreviewForm preview;
  struct Case {
    const char* name;
    QDialog* dialog;
    std::function<QWidget*()> field;
    int result;  // what Escape closes it with
  } cases[] = {
      {"tile dialog, Id", &tile, [&] { return tile.IdEdt; }, QDialog::Rejected},
      {"tile dialog, height", &tile, [&] { return tile.HeightEdit; }, QDialog::Rejected},
      {"tile dialog, width", &tile, [&] { return tile.WidthEdit; }, QDialog::Rejected},
      {"tile dialog, count", &tile, [&] { return tile.CountEdit; }, QDialog::Rejected},
      {"run time, minutes", &maxRun, [&] { return maxRun.MinutesEdit; }, QDialog::Rejected},
      {"run time, seconds", &maxRun, [&] { return maxRun.SecondsEdit; }, QDialog::Rejected},
      {"page layout, columns", &layout, [&] { return layout.ColumnsEdit; }, QDialog::Rejected},
      {"page layout, rows", &layout, [&] { return layout.RowsEdit; }, QDialog::Rejected},
      {"longest joint", &joint, [&] { return joint.JointEdit; }, QDialog::Rejected},
      {"print preview", &preview, [&] { return &preview; }, tilearea::TPreviewForm::kClose},
  };
  for (const Case& c : cases) EXPECT_EQ(PressInDialog(*c.dialog, c.field, {"Escape"}), c.result) << c.name;
}

class RealKeysWindow : public ::testing::Test, public windowtest::TestWindow {
 protected:
  void SetUp() override {
    in->HomePage = "https://example.org/";
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(WaitForXFocus(form.get()));
    form->FormActivate();
    QObject::connect(qApp, &QApplication::focusChanged, form.get(), [this](QWidget*, QWidget* now) {
      visited.push_back(now ? now->objectName() : QString("(none)"));
    });
  }
  // The window goes first: its closing moves the focus, which is recorded.
  void TearDown() override { form.reset(); }
  // Waits until `n` focus changes have come in, or some seconds have passed; the
  // expectations that follow tell what did not come.
  void WaitForVisits(size_t n) {
    (void)QTest::qWaitFor([&] { return visited.size() >= n; }, 8000);
  }
  std::vector<QString> visited;
};

TEST_F(RealKeysWindow, TabWalksTheWindowInReadingOrderAndOutOfTheTileTable) {
  form->Tilegrid->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  visited.clear();
  const std::vector<QString> expected = {
      "AddBtn",      "RemoveBtn",   "ChangeBtn",     "GetNextBtn",       "SaveBtn",          "ReduceBox",
      "SaveFigList", "ExcludeGrid", "ExcludeAddBtn", "ExcludeRemoveBtn", "ExcludeChangeBtn", "IntEdit1",
      "SizeBox",     "TickBox",     "ColorBox",      "IntEdit2",         "StaticText1",      "Tilegrid"};
  QStringList tabs;
  for (size_t i = 0; i < expected.size(); ++i) tabs << "Tab";
  Press(tabs);
  WaitForVisits(expected.size());
  EXPECT_EQ(visited, expected);
  // On the credit line, Enter follows it.
  visited.clear();
  Press({"shift+Tab", "Return"});
  WaitForVisits(1);
  (void)QTest::qWaitFor([&] { return !urls.empty(); }, 8000);
  EXPECT_EQ(visited, std::vector<QString>{"StaticText1"});
  EXPECT_EQ(urls.size(), 1u);
}

TEST_F(RealKeysWindow, UpAndDownInTheAreaEditsStepThem) {
  form->AreaHeightEdit->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  const int64_t before = form->AreaHeightEdit->Value();
  const int64_t step = form->AreaHUD->Increment();
  Press({"Up", "Up", "Down"});
  (void)QTest::qWaitFor([&] { return form->AreaHeightEdit->Value() == before + step; }, 8000);
  EXPECT_EQ(form->AreaHeightEdit->Value(), before + step);
  EXPECT_TRUE(messages.empty());
}

// The question before unsaved changes are thrown away, as a user answers it: Escape
// is Cancel and leaves the window and its table as they were; Enter is Save, which
// without a file goes through Save As, and then the window closes.
TEST_F(RealKeysWindow, TheQuestionBeforeClosingAnsweredWithKeys) {
  in->askSaveChanges = ownAskSaveChanges;  // the real message box
  SetTable({{"A", "1", "1", "1", "0000FF"}}, 1, 1);
  QTemporaryDir dir;
  const QString saved = dir.filePath("kept.til");
  auto answerWith = [&](const QStringList& keys) {
    QTimer::singleShot(0, form.get(), [keys] {
      QWidget* box = nullptr;
      if (!QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; }, 8000)) return;
      if (!QTest::qWaitForWindowActive(box) || !WaitForXFocus(box)) return;
      Press(keys);
    });
    // Never left hanging: a box still up after some seconds is closed (a Cancel).
    QTimer::singleShot(15000, form.get(), [] {
      if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
  };
  answerWith({"Escape"});
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Rows(), (std::vector<windowtest::Row>{{"A", "1", "1", "1", "0000FF"}}));
  EXPECT_TRUE(fileDialogs.empty());

  fileAnswers = {{saved, {}}};
  answerWith({"Return"});
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(fileDialogs.size(), 1u);
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("TABLESIZE 1,1\r\nTILE A,1,1,1,0000FF\r\n"));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
