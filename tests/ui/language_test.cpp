// SPDX-License-Identifier: MIT
// The windows in the system's language: started under a German locale (set by the
// test's environment before the program starts, as a user's session sets it) the
// program loads its German translation and Qt's, and the menus, buttons, dialogs and
// messages are German; under LANG=C or an English locale they are the English texts
// exactly. The translation is found beside the program, as in the build folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <map>
#include <string>

#include "engine/errors.h"
#include "support/window_fixture.h"
#include "ui/error_text.h"
#include "ui/translations.h"

namespace {

// The texts a user sees first, by object name: the menu titles, menu items, buttons
// and groups of the main window.
std::map<QString, QString> WindowTexts(tilearea::TForm1& form) {
  std::map<QString, QString> texts;
  for (QAction* menu : form.menuBar()->actions())
    if (menu->menu()) {
      texts[menu->menu()->objectName()] = menu->text();
      for (QAction* item : menu->menu()->actions())
        if (!item->objectName().isEmpty() && !item->isSeparator()) texts[item->objectName()] = item->text();
    }
  for (auto* button : form.findChildren<QAbstractButton*>())
    if (!button->objectName().isEmpty()) texts[button->objectName()] = button->text();
  for (auto* group : form.findChildren<QGroupBox*>()) texts[group->objectName()] = group->title();
  return texts;
}

QString ErrorOf(const std::string& message) { return tilearea::ErrorText(tiling::Error(message)); }

// The text of a standard button in one of Qt's message boxes.
QString QtButtonText(QMessageBox::StandardButton which) {
  QMessageBox box;
  return box.addButton(which)->text();
}

bool HaveQtGerman() {
  return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm"));
}

class German : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { language_ = tilearea::InstallTranslations(*qApp); }
  static QString language_;
};
QString German::language_;

TEST_F(German, TheSystemLocaleChoosesTheGermanTranslation) {
  ASSERT_EQ(QLocale::system().language(), QLocale::German) << "the test runs under a German locale";
  EXPECT_EQ(language_.left(2), QStringLiteral("de"));
}

TEST_F(German, MenusButtonsAndGroupsAreGerman) {
  windowtest::TestWindow w;
  auto texts = WindowTexts(*w.form);
  const std::map<QString, QString> expected = {
      {"File1", "&Datei"},
      {"Oprtions1", "&Optionen"},
      {"EditMenu1", "&Bearbeiten"},
      {"New1", "&Neu"},
      {"OpenTileSet1", "Fliesensatz ö&ffnen"},
      {"SaveAs1", "Speichern &unter..."},
      {"PrintPreview1", "Druck&vorschau"},
      {"N1", "&Beenden"},
      {"SetMaxRunTime1", "&Maximale Laufzeit festlegen..."},
      {"AvoidFourCorners1", "&Kreuzfugen vermeiden"},
      {"GetNextBtn", "Muster finden"},
      {"StopBtn", "Stopp"},
      {"SaveBtn", "Muster merken"},
      {"AddBtn", "Hinzufügen"},
      {"RemoveBtn", "Entfernen"},
      {"ChangeBtn", "Ändern"},
      {"GroupBox2", "Fliesen"},
      {"GroupBox3", "Aussparungen"},
  };
  for (const auto& [name, german] : expected) EXPECT_EQ(texts[name], german) << name.toStdString();
  EXPECT_EQ(w.form->windowTitle().contains(QStringLiteral("Tile an area")), true) << "the program's name stays";
}

TEST_F(German, TheTileDialogAndQtsOwnButtonsAreGerman) {
  windowtest::TestWindow w;
  QDialog* tile = w.form->findChild<QDialog*>(QStringLiteral("TileForm"));
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->windowTitle(), QStringLiteral("Fliese"));
  auto* color = tile->findChild<QPushButton*>(QStringLiteral("Button1"));
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->text(), QStringLiteral("&Farbe wählen"));
  auto* cancel = tile->findChild<QPushButton*>(QStringLiteral("TileCancelBtn"));
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), QStringLiteral("&Abbrechen"));
  QStringList labels;
  for (auto* label : tile->findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains(QStringLiteral("&Höhe"))) << labels.join(u'|').toStdString();
  EXPECT_TRUE(labels.contains(QStringLiteral("&Breite"))) << labels.join(u'|').toStdString();
  if (!HaveQtGerman()) GTEST_SKIP() << "Qt's German translation (qt6-translations-l10n) is not installed";
  EXPECT_EQ(QtButtonText(QMessageBox::Cancel), QStringLiteral("Abbrechen"));
  EXPECT_EQ(QtButtonText(QMessageBox::Yes), QStringLiteral("&Ja"));
}

// The engine's messages are English in the engine; the window shows them German,
// line by line, the values in them (names, numbers) as they were.
TEST_F(German, TheEnginesMessagesAreShownGerman) {
  const std::map<std::string, QString> cases = {
      {tiling::kRangeCheckError, "Fehler bei der Bereichsprüfung"},
      {tiling::kDivisionByZero, "Division durch Null"},
      {"File not found\n/tmp/floor plan.til", "Datei nicht gefunden\n/tmp/floor plan.til"},
      {"'room.til' line 3: 'A,B' is not a valid tile Id", "'room.til' Zeile 3: 'A,B' ist keine gültige Fliesen-ID"},
      {"'notes.txt' is not a tile file", "'notes.txt' ist keine Fliesendatei"},
      {"I/O error 5", "Ein-/Ausgabefehler 5"},
      // A value that is itself a message, or part of one, translated in its turn; a
      // line of no form of its own (a name) as it is, even where it reads like a part.
      {"The area cannot be covered: it is 70 wide, and no sum of the tile sides in stock (30, 60 and 90) makes 70.",
       "Die Fläche lässt sich nicht bedecken: Sie ist 70 breit, und keine Summe der Fliesenseiten auf Vorrat (30, 60 "
       "und 90) ergibt 70."},
      {"Disk full\n/tmp/tom and jerry.til", "Datenträger voll\n/tmp/tom and jerry.til"},
      // Not one of the engine's: shown as it is.
      {"Something else entirely", "Something else entirely"},
  };
  for (const auto& [english, german] : cases) EXPECT_EQ(ErrorOf(english), german) << english;
  EXPECT_EQ(ErrorOf(std::string("'a\0b' is not a tile file", 24)), QStringLiteral("'a\\0b' ist keine Fliesendatei"));
}

TEST_F(German, AFailureInTheWindowShowsItsMessageGerman) {
  windowtest::TestWindow w;
  w.Start();
  const QString missing = w.settingsDir.filePath(QStringLiteral("missing.til"));
  w.Open(missing);
  ASSERT_FALSE(w.messages.empty());
  EXPECT_EQ(w.messages.back(), QStringLiteral("Datei nicht gefunden\n") + missing);
}

// A held pattern cut at the edges on another grid unit than the table's is not
// drawn, and the window says why in German too.
TEST_F(German, AHeldPatternCutOnAnotherGridUnitSaysWhyGerman) {
  windowtest::TestWindow w;
  w.Start();
  w.SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  w.ClickFind();
  tiling::TSavedfig cut = w.form->Pattern();
  ASSERT_EQ(cut.Count(), 4);
  cut.Cut.Mode = tiling::TCutMode::End;
  cut.Cut.Unit = 2;
  w.in->Document().AddHeld("#7", cut, false);
  w.messages.clear();
  w.SelectHeld(0);
  ASSERT_FALSE(w.messages.empty());
  EXPECT_EQ(w.messages.back().toStdString(),
            "#7 lässt sich mit den Fliesengrößen der Tabelle nicht zeichnen: Seine Fliesen wurden an den Rändern auf "
            "einer Rastereinheit von 2 geschnitten, und die der Tabelle ist 1");
}

// Cut at the edges, the status line says what was cut and the usage grid what is cut
// off; without cutting, what the whole cells leave bare. Words and numbers German.
TEST_F(German, WhatIsCutAndWhatIsLeftBareIsSaidGerman) {
  windowtest::TestWindow w;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  w.Start();
  w.SetTable({{"S", "30", "30", "2000", "0000FF"}}, 310, 365);
  w.ClickFind();
  EXPECT_TRUE(w.in->SearchStatus->text().endsWith(
      QString::fromUtf8(". 5 Längeneinheiten der Breite und 10 der Höhe bleiben unbelegt; Optionen › Fliesen an den "
                        "Rändern schneiden deckt sie ab")))
      << w.in->SearchStatus->text().toStdString();
  w.SetTable({{"S", "30", "30", "2000", "0000FF"}}, 310, 361);
  w.ClickFind();
  EXPECT_TRUE(w.in->SearchStatus->text().endsWith(
      QString::fromUtf8(". 1 Längeneinheit der Breite und 10 der Höhe bleiben unbelegt; Optionen › Fliesen an den "
                        "Rändern schneiden deckt sie ab")))
      << w.in->SearchStatus->text().toStdString();

  w.SetTable({{"S", "30", "30", "2000", "0000FF"}}, 310, 365);
  w.in->CutCentred1->trigger();
  w.ClickFind();
  EXPECT_TRUE(w.in->SearchStatus->text().endsWith(
      QString::fromUtf8(". 44 Fliesen geschnitten, Verschnitt 15.550 (12,1 % der verlegten Fliesen)")))
      << w.in->SearchStatus->text().toStdString();
  const auto& columns = w.in->UsageGrid->Columns();
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[1].id.toStdString(), "Verschnitt");
  EXPECT_EQ(columns[1].used.toStdString(), "12 %");
}

class English : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { language_ = tilearea::InstallTranslations(*qApp); }
  static QString language_;
};
QString English::language_;

TEST_F(English, NoTranslationIsLoaded) { EXPECT_EQ(language_, QString()); }

TEST_F(English, MenusButtonsAndMessagesAreTheEnglishTexts) {
  windowtest::TestWindow w;
  auto texts = WindowTexts(*w.form);
  const std::map<QString, QString> expected = {
      {"File1", "&File"},
      {"Oprtions1", "&Options"},
      {"EditMenu1", "&Edit"},
      {"OpenTileSet1", "&Open Tile Set"},
      {"Save1", "&Save "},
      {"SaveAs1", "Save &As..."},
      {"SetMaxRunTime1", "Set &Max Run Time..."},
      {"GetNextBtn", "Find pattern"},
      {"StopBtn", "Stop"},
      {"SaveBtn", "Hold this pattern"},
      {"SizeBox", "Show  tile Ids "},
      {"GroupBox2", "Tiles"},
      {"GroupBox3", "Not to be tiled"},
  };
  for (const auto& [name, english] : expected) EXPECT_EQ(texts[name], english) << name.toStdString();
  EXPECT_EQ(ErrorOf("'room.til' line 3: 'A,B' is not a valid tile Id"),
            QStringLiteral("'room.til' line 3: 'A,B' is not a valid tile Id"));
  EXPECT_EQ(ErrorOf(tiling::kRangeCheckError), QStringLiteral("Range check error"));
  EXPECT_EQ(QtButtonText(QMessageBox::Cancel), QStringLiteral("Cancel"));
}

// A locale the program has no translation for stays English, and so do Qt's texts.
TEST_F(English, ALocaleWithoutATranslationLoadsNothing) {
  EXPECT_EQ(tilearea::InstallTranslations(*qApp, QLocale(QLocale::French, QLocale::France)), QString());
  EXPECT_EQ(QtButtonText(QMessageBox::Cancel), QStringLiteral("Cancel"));
}

}  // namespace
