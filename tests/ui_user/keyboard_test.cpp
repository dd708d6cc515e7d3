// SPDX-License-Identifier: MIT
// The main window by keyboard: Tab walks every control in reading order, out of
// the tile table and on to the credit line, which Enter follows; the menus open by
// their mnemonics and F10, every menu item and dialog control has a mnemonic, the
// commands' keys, Enter on a focused button, Escape during a search, F1 and the
// About box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <map>

#include "printing/preview.h"
#include "printing/printlayout.h"
#include "support/window_fixture.h"
#include "tileset/tileform.h"
#include "ui/maxrunform.h"

namespace {

// The letter a text's mnemonic marks ("Save &As..." gives 'A'); none gives a null
// character. "&&" is a plain ampersand.
QChar Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return QChar();
}

// Every item of `menu` and of its submenus has a mnemonic, none twice in one menu.
void ExpectMnemonics(QWidget* menu, const QString& where) {
  std::map<QChar, QString> seen;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    const QChar m = Mnemonic(a->text());
    EXPECT_FALSE(m.isNull()) << where.toStdString() << ": " << a->text().toStdString();
    if (!m.isNull()) {
      EXPECT_EQ(seen.count(m), 0u) << where.toStdString() << ": " << a->text().toStdString() << " and "
                                   << seen[m].toStdString();
      seen[m] = a->text();
    }
    if (a->menu()) ExpectMnemonics(a->menu(), where + " > " + a->text());
  }
}

// Every button of `dialog` has a mnemonic, every edit a label with one that leads to
// it, none twice in the dialog.
void ExpectDialogMnemonics(QWidget& dialog) {
  const std::string name = dialog.objectName().toStdString();
  std::map<QChar, QString> seen;
  auto take = [&](const QString& text) {
    const QChar m = Mnemonic(text);
    EXPECT_FALSE(m.isNull()) << name << ": " << text.toStdString();
    if (m.isNull()) return;
    EXPECT_EQ(seen.count(m), 0u) << name << ": " << text.toStdString() << " and " << seen[m].toStdString();
    seen[m] = text;
  };
  int fields = 0;
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (b->isVisibleTo(&dialog) && b->focusPolicy() != Qt::NoFocus) take(b->text());
  for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) {
    if (!e->isVisibleTo(&dialog)) continue;
    ++fields;
    QLabel* label = nullptr;
    for (QLabel* l : dialog.findChildren<QLabel*>())
      if (l->buddy() == e) label = l;
    EXPECT_NE(label, nullptr) << name << ": the field " << e->objectName().toStdString() << " has no label";
    if (label) take(label->text());
  }
  EXPECT_GT(fields + static_cast<int>(seen.size()), 0) << name;
}

using windowtest::WindowTest;

class KeyboardTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // The object names of the controls that `count` presses of `key` land on.
  std::vector<QString> Walk(Qt::Key key, Qt::KeyboardModifiers modifiers, int count) {
    std::vector<QString> names;
    for (int i = 0; i < count; ++i) {
      QTest::keyClick(QApplication::focusWidget(), key, modifiers);
      names.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("(none)"));
    }
    return names;
  }
};

TEST_F(KeyboardTest, TabWalksEveryControlInReadingOrder) {
  form->Tilegrid->setFocus();
  const std::vector<QString> forward = {
      "AddBtn",      "RemoveBtn",     "ChangeBtn",        "GetNextBtn",       "SaveBtn",  "ReduceBox", "SaveFigList",
      "ExcludeGrid", "ExcludeAddBtn", "ExcludeRemoveBtn", "ExcludeChangeBtn", "IntEdit1", "SizeBox",   "TickBox",
      "ColorBox",    "IntEdit2",      "StaticText1",      "Tilegrid"};  // "Stop" is disabled while idle
  EXPECT_EQ(Walk(Qt::Key_Tab, Qt::NoModifier, static_cast<int>(forward.size())), forward);
  // Shift+Tab walks back the same way.
  std::vector<QString> back(forward.rbegin() + 1, forward.rend());
  back.emplace_back("Tilegrid");
  EXPECT_EQ(Walk(Qt::Key_Backtab, Qt::ShiftModifier, static_cast<int>(back.size())), back);
}

TEST_F(KeyboardTest, EveryMenuItemHasAMnemonic) {
  ExpectMnemonics(form->MainMenu1, "menu bar");
  ExpectMnemonics(form->PreviewForm->MainMenu1, "print preview");
}

TEST_F(KeyboardTest, EveryDialogControlHasAMnemonic) {
  tilearea::TExportSizeForm exportSize;
  for (QWidget* dialog : std::vector<QWidget*>{form->TileForm, form->MaxRunForm, form->PrintLayoutForm, in->JointForm,
                                               in->ExcludeForm, &exportSize, form->PreviewForm})
    ExpectDialogMnemonics(*dialog);
}

// Alt and a menu's letter opens it, and so does F10 (at the first menu); Escape
// closes it again.
TEST_F(KeyboardTest, AltLetterAndF10OpenTheMenus) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QMenu* menu;
  } cases[] = {{Qt::Key_F, Qt::AltModifier, form->File1},
               {Qt::Key_O, Qt::AltModifier, form->Oprtions1},
               {Qt::Key_H, Qt::AltModifier, in->Help1},
               {Qt::Key_F10, Qt::NoModifier, form->File1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu->title().toStdString());
    form->GetNextBtn->setFocus();
    QTest::keyClick(form.get(), c.key, c.modifiers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.menu->isVisible(); }, 2000));
    EXPECT_EQ(form->MainMenu1->activeAction(), c.menu->menuAction());
    c.menu->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !c.menu->isVisible(); }, 2000));
  }
}

// The commands' keys, shown beside their items.
TEST_F(KeyboardTest, TheCommandsKeysAreOnTheirItems) {
  const std::pair<QAction*, QKeySequence> keys[] = {
      {form->PrintSavedPages1, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {form->PrintPreview1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
      {in->ExportPattern1, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {in->UserGuide1, QKeySequence(Qt::Key_F1)},
      {form->OpenTileSet1, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {form->Save1, QKeySequence(Qt::CTRL | Qt::Key_S)}};
  for (const auto& [action, key] : keys) EXPECT_TRUE(action->shortcuts().contains(key)) << action->text().toStdString();
  // Pressed in the window, each runs its command: nothing held, so printing and the
  // preview say so; the export opens its file dialog.
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(messages, (std::vector<QString>{in->NothingHeldMessage(), in->NothingHeldMessage()}));
  QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(fileDialogs.size(), 1u);
  EXPECT_EQ(fileDialogs[0].Title, "Export Pattern");
}

// Enter on a focused button presses it, as Space does.
TEST_F(KeyboardTest, EnterPressesTheFocusedButton) {
  for (QPushButton* button : {form->GetNextBtn, form->SaveBtn, form->AddBtn, in->ExcludeAddBtn}) {
    int clicks = 0;
    const auto c = QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QApplication::setActiveWindow(form.get());  // back from the dialog the last one opened
    button->setFocus();
    ASSERT_TRUE(button->hasFocus()) << button->objectName().toStdString();
    // A dialog a button opens is closed at once.
    QTimer::singleShot(0, form.get(), [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    QTest::keyClick(button, Qt::Key_Return);
    QObject::disconnect(c);
    EXPECT_EQ(clicks, 1) << button->objectName().toStdString();
  }
  messages.clear();
}

// Escape during a search stops it, as "Stop" does; while no search runs it is the
// controls' key.
TEST_F(KeyboardTest, EscapeStopsARunningSearch) {
  SetTable({{"A", "1", "2", "5", "0000FF"}}, 1, 3);  // never covers: dead ends only
  form->MaxRunSecs = 100000;
  bool searchingBefore = false;
  During(30, [&] {
    searchingBefore = in->Searching();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_Escape);
  });
  QTest::mouseClick(form->GetNextBtn, Qt::LeftButton);
  EXPECT_TRUE(searchingBefore);
  EXPECT_FALSE(in->Searching());
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_FALSE(in->StopKey->isEnabled());
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

// F1 shows the user guide; Help > About names the program, its version from the
// build and its licence.
TEST_F(KeyboardTest, F1ShowsTheGuideAndAboutTellsVersionAndLicence) {
  ASSERT_TRUE(QFile::copy(TILEAREA_SOURCE_DIR "/data/tilearea-guide.html", tilearea::TForm1Access::GuideFile()));
  QTest::keyClick(form.get(), Qt::Key_F1);
  const bool shown = in->HelpForm && in->HelpForm->isVisible();
  QFile::remove(tilearea::TForm1Access::GuideFile());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(messages.empty()) << MessagesText();

  QString title, text;
  in->showAbout = [&](const QString& t, const QString& x) {
    title = t;
    text = x;
  };
  in->About1->trigger();
  EXPECT_EQ(title, "About Tile an area");
  EXPECT_TRUE(text.startsWith("Tile an area\nVersion " TILEAREA_TEST_VERSION "\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("MIT License")) << text.toStdString();
  // The licence's copyright line, as LICENSE has it.
  QFile license(TILEAREA_SOURCE_DIR "/LICENSE");
  ASSERT_TRUE(license.open(QIODevice::ReadOnly));
  const QString copyright = QString::fromUtf8(license.readAll()).split('\n').at(2);
  EXPECT_TRUE(text.contains(copyright)) << copyright.toStdString();
}

TEST_F(KeyboardTest, EnterAndSpaceOnTheCreditLineFollowIt) {
  in->HomePage = "https://example.org/";
  form->StaticText1->setFocus();
  ASSERT_TRUE(form->StaticText1->hasFocus());
  QTest::keyClick(form->StaticText1, Qt::Key_Return);
  QTest::keyClick(form->StaticText1, Qt::Key_Space);
  EXPECT_EQ(urls.size(), 2u);
}

}  // namespace
