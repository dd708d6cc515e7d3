// SPDX-License-Identifier: MIT
// Keeping the user's work, through the main window: held patterns saved with the tile
// set and brought back, the question before unsaved changes are thrown away, the
// recent files, the remembered settings, and Save where the file cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/format.h"
#include "printing/printlayout.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/qt_files.h"
#include "support/window_fixture.h"
#include "ui/mainwindow.h"
#include "ui/settings.h"
#include "ui/usagegrid.h"

using testsupport::FileHolds;
using testsupport::ReadAll;
using testsupport::WriteAll;
using tilearea::TForm1;
using tilearea::TUsageGrid;
using Answer = tilearea::TForm1Access::SaveAnswer;
using DiskAnswer = tilearea::TForm1Access::DiskAnswer;
using windowtest::Row;
using windowtest::TestWindow;

namespace {

const std::string kSet = "TABLESIZE 4,2\r\nTILE A,1,2,4,0000FF\r\nTILE B,2,2,1,008080\r\n";

// Drives one window; a test may make several, one after another, over one folder.
struct Session : TestWindow {
  explicit Session(const QString& settings = {}) : TestWindow(settings) { Start(); }
  void Hold() { QTest::mouseClick(form->SaveBtn, Qt::LeftButton); }
  std::vector<QString> Labels() const {
    std::vector<QString> labels;
    for (int i = 0; i < in->HeldPatternCount(); ++i) labels.push_back(HeldLabel(i));
    return labels;
  }
  std::vector<tiling::TSavedfig> Held() const {
    std::vector<tiling::TSavedfig> held;
    for (int i = 0; i < in->HeldPatternCount(); ++i) held.push_back(in->HeldPattern(i));
    return held;
  }
  // Closes the window as its close box does; true when it closed.
  bool Close() {
    form->close();
    QCoreApplication::processEvents();
    return !form->isVisible();
  }
};

class KeepTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

// Patterns held in one run are in the file, and the next run of the program opens
// them into its list: labels, areas, placements and colours, with the numbering going
// on after the highest label; the file saves back byte for byte.
TEST_F(KeepTest, HeldPatternsSurviveClosingAndReopeningTheProgram) {
  const QString file = Path("room.til");
  WriteAll(file, kSet);
  std::vector<QString> labels;
  std::vector<tiling::TSavedfig> held;
  {
    Session first;
    first.in->SeedRandom(7);
    first.Open(file);
    // The held patterns keep the parts their search left free.
    first.in->AddExclusion({0, 0, 2, 1});
    first.ClickFind();
    for (int i = 0; i < 3; ++i) {
      first.Hold();
      first.ClickFind();
    }
    // The second of three goes: labels #1 and #3 stay.
    first.SelectHeld(1);
    QTest::keyClick(first.form->SaveFigList, Qt::Key_Delete);
    ASSERT_EQ(first.Labels(), (std::vector<QString>{"#1", "#3"}));
    first.form->Save1->trigger();
    ASSERT_TRUE(first.messages.empty()) << first.MessagesText();
    labels = first.Labels();
    held = first.Held();
    EXPECT_TRUE(first.Close());
    EXPECT_TRUE(first.questions.empty());  // saved: nothing to ask
  }
  ASSERT_EQ(held.size(), 2u);
  EXPECT_GT(held[0].Count(), 0);
  EXPECT_EQ(held[0].AreaW, 4);
  EXPECT_EQ(held[0].AreaH, 2);
  EXPECT_EQ(held[0].Exclusions, (std::vector<tiling::TExclusion>{{0, 0, 2, 1}}));
  const std::string saved = ReadAll(file);

  Session second;
  second.Open(file);
  EXPECT_TRUE(second.messages.empty()) << second.MessagesText();
  EXPECT_EQ(second.Labels(), labels);
  EXPECT_EQ(second.Held(), held);
  second.form->Save1->trigger();
  EXPECT_TRUE(FileHolds(file, saved));
  EXPECT_TRUE(second.questions.empty());
  second.Hold();
  EXPECT_EQ(second.Labels().back(), "#4");
}

// Files written before held patterns were kept open and save unchanged, and empty
// the held list as always, their comment lines named like the newer records too; a
// damaged held record refuses the whole file, naming the file and the line, and
// changes nothing.
TEST_F(KeepTest, OldFilesStayAsTheyWereAndDamagedRecordsChangeNothing) {
  Session s;
  const QString old = Path("old.til");
  const QString commented = Path("commented.til");
  WriteAll(commented, "Place the big ones first\r\n" + kSet + "Exclude nothing here\r\npattern 2 is the nicest\r\n");
  s.Open(commented);
  EXPECT_TRUE(s.messages.empty()) << s.MessagesText();
  EXPECT_EQ(s.form->FileName(), commented);
  EXPECT_EQ(s.in->FileContent(), kSet);
  WriteAll(old, kSet);
  s.Open(old);
  s.in->Document().AddHeld("#9", {});
  s.in->Document().SetHeldCount(9);
  s.Open(old);
  EXPECT_EQ(s.in->HeldPatternCount(), 0);
  s.form->Save1->trigger();
  EXPECT_TRUE(FileHolds(old, kSet));

  s.Hold();
  ASSERT_EQ(s.Labels(), std::vector<QString>{"#10"});
  const std::vector<tiling::TSavedfig> heldBefore = s.Held();
  const std::vector<Row> rowsBefore = s.Rows();
  const std::string pattern = "PATTERN #2,4,2\r\nPLACE 0,0,2,1,A,255\r\n";
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {pattern + "PLACE 0,1,2,1,A\r\n", "line 6: '' is not a valid integer value"},
      {"PLACE 0,0,2,1,A,255\r\n", "line 4: a PLACE record before any PATTERN record"},
      {pattern + "PATTERN 2,4,2\r\n", "line 6: '2' is not the label of a held pattern"},
      {pattern + "PLACE 1,0,2,1,A,255\r\n",
       "line 6: the tile placed at column 1, row 0, 2 wide and 1 high, overlaps another"},
      {pattern + "PLACE 0,0,1001,1,A,255\r\n",
       "line 6: the tile placed at column 0, row 0, 1001 wide and 1 high, does not lie within 1000 x 1000 cells"},
  };
  for (const auto& [records, where] : damaged) {
    const QString path = Path("damaged.til");
    WriteAll(path, "TABLESIZE 6,6\r\nTILE C,1,1,1,FFFFFF\r\nTILE D,1,1,1,FFFFFF\r\n" + records);
    s.messages.clear();
    s.Open(path);
    EXPECT_EQ(s.MessagesText(), "'" + path.toStdString() + "' " + where);
    EXPECT_EQ(s.Rows(), rowsBefore);
    EXPECT_EQ(s.form->AreaWidthEdit->Value(), 4);
    EXPECT_EQ(s.Held(), heldBefore);
    EXPECT_EQ(s.Labels(), std::vector<QString>{"#10"});
    EXPECT_EQ(s.form->FileName(), old);
  }
}

// The question comes exactly when what Save writes has changed since the last Open or
// Save, before closing, Exit and Open alike.
TEST_F(KeepTest, TheQuestionComesExactlyWhenSomethingChanged) {
  const QString file = Path("set.til");
  struct Case {
    const char* name;
    std::function<void(Session&)> act;
    bool asks;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Session&) {}, false},
      {"open and search only", [](Session& s) { s.ClickFind(); }, false},
      {"show a held pattern", [](Session& s) { s.SelectHeld(0); }, false},
      {"edit a cell", [](Session& s) { s.form->Tilegrid->SetCell(3, 1, "7"); }, true},
      {"edit a cell and put it back",
       [](Session& s) {
         s.form->Tilegrid->SetCell(3, 1, "7");
         s.form->Tilegrid->SetCell(3, 1, "4");
       },
       false},
      {"edit the area", [](Session& s) { s.form->AreaWidthEdit->SetValue(6); }, true},
      {"remove a tile row",
       [](Session& s) {
         s.form->Tilegrid->SetRow(2);
         s.form->RemoveBtn->click();
       },
       true},
      {"add a part not to be tiled",
       [](Session& s) {
         s.in->AddExclusion({0, 0, 2, 1});
       },
       true},
      {"hold", [](Session& s) { s.Hold(); }, true},
      {"hold with reduced counts",
       [](Session& s) {
         s.form->ReduceBox->setChecked(true);
         s.Hold();
       },
       true},
      {"delete a held pattern",
       [](Session& s) {
         s.SelectHeld(0);
         QTest::keyClick(s.form->SaveFigList, Qt::Key_Delete);
       },
       true},
      {"hold, then Save",
       [](Session& s) {
         s.Hold();
         s.form->Save1->trigger();
       },
       false},
      {"edit, then Save As",
       [this](Session& s) {
         s.form->Tilegrid->SetCell(0, 1, "Z");
         s.SaveAs(Path("other.til"));
       },
       false},
      {"edit, then open again",
       [&](Session& s) {
         s.form->Tilegrid->SetCell(0, 1, "Z");
         s.Open(file);
       },
       false},
  };
  // What closes or replaces the window's work.
  const std::vector<std::pair<const char*, std::function<bool(Session&)>>> commands = {
      {"close box", [](Session& s) { return s.Close(); }},
      {"Exit",
       [](Session& s) {
         s.form->N1->trigger();
         return !s.form->isVisible();
       }},
      {"Open",
       [](Session& s) {
         s.fileAnswers = {{QString(), {}}};  // its dialog cancelled
         s.form->OpenTileSet1->trigger();
         return s.fileDialogs.size() == 1;
       }},
  };
  for (const Case& c : cases) {
    for (const auto& [command, run] : commands) {
      SCOPED_TRACE(std::string(c.name) + ", " + command);
      // A file with one held pattern, opened and searched, as at start-up.
      WriteAll(file, kSet + "PATTERN #1,4,2\r\nPLACE 0,0,2,1,A,255\r\nPLACE 2,0,2,2,B,8421376\r\n");
      Session s;
      s.Open(file);
      c.act(s);
      s.questions.clear();
      s.fileDialogs.clear();
      s.saveAnswers = {Answer::Cancel};
      const bool wentOn = run(s);
      EXPECT_EQ(s.questions, c.asks ? std::vector<QString>{"set.til"} : std::vector<QString>{});
      // Cancel stops the command; without a question it goes on.
      EXPECT_EQ(wentOn, !c.asks);
    }
  }
  // Without a file the question names none.
  Session fresh;
  fresh.SetTable({{"A", "1", "1", "1", "0000FF"}}, 1, 1);
  fresh.saveAnswers = {Answer::Cancel};
  EXPECT_FALSE(fresh.Close());
  EXPECT_EQ(fresh.questions, std::vector<QString>{"Untitled"});
}

// Cancel leaves the table, the area, the held patterns and the file as they were;
// Save writes before closing (through Save As without a file, whose cancel is a
// Cancel too); Discard closes without writing.
TEST_F(KeepTest, EachAnswerDoesWhatItSaysAndCancelLosesNothing) {
  const QString file = Path("set.til");
  WriteAll(file, kSet);
  auto changed = [&](Session& s) {
    s.Open(file);
    s.form->Tilegrid->SetCell(3, 1, "9");
    s.Hold();
  };
  {
    Session s;
    changed(s);
    const std::vector<Row> rows = s.Rows();
    const std::vector<tiling::TSavedfig> held = s.Held();
    s.saveAnswers = {Answer::Cancel, Answer::Cancel};
    EXPECT_FALSE(s.Close());
    s.form->OpenTileSet1->trigger();
    EXPECT_TRUE(s.fileDialogs.size() == 1) << "no Open dialog after Cancel";
    EXPECT_EQ(s.Rows(), rows);
    EXPECT_EQ(s.Held(), held);
    EXPECT_TRUE(FileHolds(file, kSet));
    // Discard: closed, the file as it was.
    s.saveAnswers = {Answer::Discard};
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(FileHolds(file, kSet));
  }
  {
    Session s;
    changed(s);
    s.saveAnswers = {Answer::Save};
    const std::string expected = s.in->FileContent();
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(FileHolds(file, expected));
    EXPECT_NE(expected.find("TILE A,1,2,9,0000FF\r\nTILE B"), std::string::npos);
    EXPECT_NE(expected.find("PATTERN #1,4,2"), std::string::npos);
  }
  {
    Session s;
    s.SetTable({{"A", "1", "1", "1", "0000FF"}}, 1, 1);
    s.saveAnswers = {Answer::Save, Answer::Save};
    s.fileAnswers = {{QString(), {}}};  // Save As cancelled: nothing closes
    EXPECT_FALSE(s.Close());
    s.fileAnswers = {{Path("new.til"), {}}};
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(FileHolds(Path("new.til"), "TABLESIZE 1,1\r\nTILE A,1,1,1,0000FF\r\n"));
  }
}

// Closing during a search: the question comes while the search still runs. Cancel
// lets it go on; Discard stops it and the window closes once it has returned.
TEST_F(KeepTest, TheQuestionDuringASearch) {
  for (const Answer answer : {Answer::Cancel, Answer::Discard}) {
    SCOPED_TRACE(answer == Answer::Cancel ? "Cancel" : "Discard");
    Session s;
    // Every fill of 1 x 2 tiles in a 3 x 1 area ends at a dead end: it runs until stopped.
    s.SetTable({{"A", "1", "2", "5", "0000FF"}}, 1, 3);
    s.form->MaxRunSecs = 100000;
    s.saveAnswers = {answer};
    bool searchingAfter = false;
    bool closedAtOnce = true;
    s.During(20, [&] {
      closedAtOnce = s.form->close();
      searchingAfter = s.in->Searching() && s.form->Tag == 0;
      if (searchingAfter) s.During(20, [&] { QTest::mouseClick(s.form->StopBtn, Qt::LeftButton); });
    });
    s.ClickFind();
    EXPECT_FALSE(closedAtOnce);
    EXPECT_EQ(s.questions.size(), 1u);
    EXPECT_EQ(searchingAfter, answer == Answer::Cancel);
    EXPECT_FALSE(s.in->Searching());
    QCoreApplication::processEvents();
    EXPECT_EQ(s.form->isVisible(), answer == Answer::Cancel);
    EXPECT_EQ(s.questions.size(), 1u);  // asked once, not again when the close comes back
    EXPECT_TRUE(s.messages.empty()) << s.MessagesText();
  }
}

// The last eight files opened or saved, most recent first; a missing one is greyed,
// and one that cannot be opened when chosen leaves the list with a message.
TEST_F(KeepTest, RecentFiles) {
  Session s;
  for (int i = 1; i <= 9; ++i) {
    WriteAll(Path(QStringLiteral("f%1.til").arg(i)), kSet);
    s.Open(Path(QStringLiteral("f%1.til").arg(i)));
  }
  s.SaveAs(Path("saved.til"));
  s.Open(Path("f5.til"));  // again: it moves to the top
  QStringList expected = {Path("f5.til"), Path("saved.til")};
  for (int i : {9, 8, 7, 6, 4, 3}) expected << Path(QStringLiteral("f%1.til").arg(i));
  EXPECT_EQ(s.in->RecentFiles, expected);

  QFile::remove(Path("f9.til"));
  emit s.in->RecentFiles1->aboutToShow();
  const QList<QAction*> items = s.in->RecentFiles1->actions();
  ASSERT_EQ(items.size(), 8);
  EXPECT_EQ(items[0]->text(), "&1 f5.til");
  EXPECT_EQ(items[2]->text(), "&3 f9.til");
  EXPECT_FALSE(items[2]->isEnabled());
  EXPECT_TRUE(items[3]->isEnabled());

  items[3]->trigger();  // f8.til opens and goes to the top
  EXPECT_EQ(s.form->FileName(), Path("f8.til"));
  EXPECT_EQ(s.in->RecentFiles.front(), Path("f8.til"));
  s.messages.clear();
  s.in->OpenRecentFile(Path("f9.til"));  // gone since the menu was shown
  EXPECT_EQ(s.MessagesText(),
            "File not found\n" + Path("f9.til").toStdString() + "\nIt has been removed from the recent files.");
  EXPECT_FALSE(s.in->RecentFiles.contains(Path("f9.til")));
  EXPECT_EQ(s.form->FileName(), Path("f8.til"));
}

// A file that opens but whose first search fails (an area wider than 1000 grid cells)
// was opened all the same: it is the file in use and a recent file, by Open and by
// the recent files alike, and the message is the search's.
TEST_F(KeepTest, AFileWhoseSearchFailsIsOpenedAndRecent) {
  Session s;
  WriteAll(Path("wide.til"), "TABLESIZE 30030,30\r\nTILE A,30,30,40,0000FF\r\n");
  WriteAll(Path("other.til"), kSet);
  for (const bool recent : {false, true}) {
    SCOPED_TRACE(recent ? "from the recent files" : "by Open");
    if (recent) {
      s.in->RecentFiles = {Path("wide.til")};
      emit s.in->RecentFiles1->aboutToShow();
      ASSERT_FALSE(s.in->RecentFiles1->actions().isEmpty());
      s.in->RecentFiles1->actions().front()->trigger();
    } else {
      s.Open(Path("wide.til"));
    }
    EXPECT_EQ(s.form->FileName(), Path("wide.til"));
    ASSERT_FALSE(s.in->RecentFiles.isEmpty());
    EXPECT_EQ(s.in->RecentFiles.front(), Path("wide.til"));
    ASSERT_EQ(s.messages.size(), 1u) << s.MessagesText();
    EXPECT_TRUE(s.messages[0].startsWith("Range check error\nThe area is 1001 grid cells wide")) << s.MessagesText();
    s.messages.clear();
    s.Open(Path("other.til"));
    EXPECT_TRUE(s.messages.empty()) << s.MessagesText();
  }
}

// What the window looked like and how it searched when it closed is there when the
// program starts again; a missing or damaged settings file starts as on a first start.
struct Remembered {
  int32_t maxRunSecs;
  int64_t columns, rows;
  bool captions;
  tiling::SearchMethod method;
  bool fourCorners;
  int64_t joint;
  bool apartSizes, apartTypes;
  bool allCores;
  bool reduce, ids, ticks, colors;
  QString openFolder, exportFolder;
  QStringList recent;
  bool operator==(const Remembered&) const = default;
};
Remembered Of(const windowtest::TestWindow& w) {
  const TForm1& f = *w.form;
  const tilearea::TForm1Access& in = *w.in;
  return {f.MaxRunSecs,
          f.PrintLayoutForm->ColumnsEdit->Value(),
          f.PrintLayoutForm->RowsEdit->Value(),
          f.PrintLayoutForm->CaptionBox->isChecked(),
          in.SearchMethod,
          in.Rules.avoidFourCorners,
          in.Rules.maxJointLength,
          in.Rules.apartSizes,
          in.Rules.apartTypes,
          in.SearchOnAllCores,
          f.ReduceBox->isChecked(),
          f.SizeBox->isChecked(),
          f.TickBox->isChecked(),
          f.ColorBox->isChecked(),
          f.OpenDialog1.InitialDir,
          in.ExportDialog1.InitialDir,
          in.RecentFiles};
}
void PrintTo(const Remembered& r, std::ostream* os) {
  *os << r.maxRunSecs << "s " << r.columns << "x" << r.rows << (r.captions ? " captions" : "")
      << (r.method == tiling::SearchMethod::Exhaustive ? " exhaustive" : " random") << (r.fourCorners ? " 4c" : "")
      << " joint " << r.joint << (r.allCores ? " all cores" : "") << " boxes " << r.reduce << r.ids << r.ticks
      << r.colors << " " << r.openFolder.toStdString() << " " << r.exportFolder.toStdString() << " recent "
      << r.recent.size();
}

// The limits the dialogs take past 32 bits come back as they were set.
TEST_F(KeepTest, LimitsPastThirtyTwoBitsSurviveARestart) {
  const QString settings = Path("config/tilearea.conf");
  {
    Session s(settings);
    s.in->Rules.maxJointLength = int64_t{5000000000};
    s.in->Rules.minCut = int64_t{3000000000};
    EXPECT_TRUE(s.Close());
  }
  TestWindow again(settings);
  again.Start();
  EXPECT_EQ(again.in->Rules.maxJointLength, int64_t{5000000000});
  EXPECT_EQ(again.in->Rules.minCut, int64_t{3000000000});
}

TEST_F(KeepTest, SettingsSurviveARestart) {
  const QString settings = Path("config/tilearea.conf");
  const Remembered defaults = Of(Session());
  WriteAll(Path("a.til"), kSet);
  QRect geometry;
  Remembered before{};
  {
    Session s(settings);
    s.form->MaxRunSecs = 125;
    s.form->PrintLayoutForm->SetLayout(2, 3);
    s.form->PrintLayoutForm->CaptionBox->setChecked(true);
    s.in->ExhaustiveSearch1->trigger();
    s.in->AvoidFourCorners1->trigger();
    s.in->Rules.maxJointLength = 5;
    s.in->Rules.minCut = 12;
    s.in->ApartTypes1->trigger();
    s.in->AllCores1->trigger();
    s.in->Fallback1->trigger();
    for (QCheckBox* box : {s.form->ReduceBox, s.form->SizeBox, s.form->TickBox, s.form->ColorBox}) box->click();
    s.Open(Path("a.til"));
    s.in->ExportDialog1.InitialDir = QDir::tempPath();
    s.form->setGeometry(40, 50, 900, 700);
    QCoreApplication::processEvents();
    geometry = s.form->geometry();
    before = Of(s);
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(s.messages.empty()) << s.MessagesText();
  }
  EXPECT_EQ(before, (Remembered{125,
                                2,
                                3,
                                true,
                                tiling::SearchMethod::Exhaustive,
                                true,
                                5,
                                false,
                                true,
                                true,
                                true,
                                true,
                                true,
                                false,
                                dir.path(),
                                QDir::tempPath(),
                                {Path("a.til")}}));

  TestWindow again(settings);
  EXPECT_TRUE(again.form->RestorePlacement());
  again.Start();
  EXPECT_EQ(Of(again), before);
  EXPECT_EQ(again.form->PatternsPerPage, 6);
  EXPECT_TRUE(again.in->ExhaustiveSearch1->isChecked());
  EXPECT_EQ(again.in->LongestJoint1->text(), "Longest straight &joint: 5...");
  EXPECT_EQ(again.in->Rules.minCut, 12);
  EXPECT_EQ(again.in->MinCut1->text(), "&Smallest cut piece: 12...");
  EXPECT_TRUE(again.in->AllCores1->isChecked());
  EXPECT_TRUE(again.in->ApartTypes1->isChecked());
  EXPECT_FALSE(again.in->ApartSizes1->isChecked());
  EXPECT_TRUE(again.in->Fallback1->isChecked());
  EXPECT_TRUE(again.in->FallBackToExhaustive);
  EXPECT_EQ(again.form->size(), geometry.size());
  EXPECT_TRUE(again.messages.empty()) << again.MessagesText();

  // Missing, empty, not ours, cut off, or with values no run of the program writes:
  // the program starts as on a first start (each bad value alone falls back).
  const std::string good = ReadAll(settings);
  ASSERT_NE(good.find("maxRunSeconds=125\n"), std::string::npos);
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"missing", ""},
      {"random bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"not UTF-8", "maxRunSeconds=125\npageColumns=\xff\n"},
      {"a line without =", "maxRunSeconds=125\nshowIds\n"},
      {"a bad escape", "maxRunSeconds=125\nexportFolder=\\q\n"},
      {"values out of range",
       "maxRunSeconds=-1\npageColumns=0\npageRows=2\npageCaptions=yes\nsearchMethod=counting\navoidFourCorners=2\n"
       "longestJoint=-4\nsearchOnAllCores=on\nreduceCounts=\nshowIds=true\nshowTicks=01\nshowColors="
       "0x1\nwindowGeometry=@@@\n"
       "tileFileFolder=/no/such/folder\nexportFolder=\n"},
      {"too large to be a product", "pageColumns=65536\npageRows=65536\n"},
      {"a number with more", "maxRunSeconds=12 s\n"},
  };
  for (const auto& [what, bytes] : bad) {
    SCOPED_TRACE(what);
    QFile::remove(settings);
    if (std::string(what) != "missing") WriteAll(settings, bytes);
    TestWindow w(settings);
    EXPECT_FALSE(w.form->RestorePlacement());
    w.Start();
    EXPECT_EQ(Of(w), defaults);
    EXPECT_EQ(w.form->PatternsPerPage, 2);
    EXPECT_TRUE(w.messages.empty()) << w.MessagesText();
  }
}

// Settings that cannot be written are reported when the window closes, and it closes.
TEST_F(KeepTest, SettingsThatCannotBeWrittenAreReported) {
  WriteAll(Path("config"), "a file where the folder should be");
  Session s(Path("config/tilearea.conf"));
  EXPECT_TRUE(s.Close());
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_TRUE(s.messages[0].startsWith("The settings could not be saved: ")) << s.MessagesText();
}

// A pattern held with reduced counts keeps that over a save and an Open: shown again,
// it reads the counts as they stand, as it did before the save. The numbering goes
// on from the highest label, and from the least free one once numbers run out.
TEST_F(KeepTest, WhatAHeldPatternTookOutOfTheCountsComesBackWithIt) {
  const QString file = Path("reduced.til");
  WriteAll(file, "TABLESIZE 4,2\r\nTILE A,1,2,6,0000FF\r\nTILE B,2,2,1,008080\r\n");
  std::vector<TUsageGrid::Column> shown;
  {
    Session first;
    first.in->SeedRandom(3);
    first.Open(file);
    first.form->ReduceBox->setChecked(true);
    first.Hold();
    QCoreApplication::processEvents();
    first.form->ReduceBox->setChecked(false);
    first.ClickFind();
    first.Hold();  // the counts as they stand
    first.SelectHeld(0);
    shown = first.in->UsageGrid->Columns();
    first.form->Save1->trigger();
    ASSERT_TRUE(first.messages.empty()) << first.MessagesText();
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(ReadAll(file).find("PATTERN #1,4,2\r\nREDUCED\r\nPLACE "), std::string::npos) << ReadAll(file);
  EXPECT_EQ(ReadAll(file).find("PATTERN #2,4,2\r\nREDUCED"), std::string::npos);
  Session second;
  second.Open(file);
  ASSERT_TRUE(second.messages.empty()) << second.MessagesText();
  second.SelectHeld(0);
  EXPECT_EQ(second.in->UsageGrid->Columns(), shown);
  second.SelectHeld(1);
  EXPECT_FALSE(second.in->UsageGrid->Columns() == shown);

  // The highest number a label can bear: the next is the least that none bears.
  const std::string top = "PATTERN #1,4,2\r\nPATTERN #2147483647,4,2\r\nPATTERN #3,4,2\r\n";
  WriteAll(file, "TABLESIZE 4,2\r\nTILE A,1,2,6,0000FF\r\n" + top);
  second.Open(file);
  second.ClickFind();
  second.Hold();
  second.ClickFind();
  second.Hold();
  EXPECT_TRUE(second.messages.empty()) << second.MessagesText();
  EXPECT_EQ(second.Labels(), (std::vector<QString>{"#1", "#2147483647", "#3", "#2", "#4"}));
}

// Save writes over the file it opened only while no one else changed it: a change
// made on disk since, or the file deleted since, is asked about first, and each
// answer does what it says. A file touched but not changed is saved at once.
TEST_F(KeepTest, SaveAsksBeforeOverwritingAChangeMadeOnDisk) {
  const QString file = Path("shared.til");
  WriteAll(file, kSet);
  Session s;
  s.Open(file);
  s.form->Tilegrid->SetCell(3, 1, "9");
  const std::string mine = s.in->FileContent();
  const std::string theirs = "TABLESIZE 4,2\r\nTILE C,1,1,8,00FF00\r\n";
  const std::string name = file.toStdString();

  WriteAll(file, theirs);
  s.diskAnswers = {DiskAnswer::Cancel};
  s.form->Save1->trigger();
  ASSERT_EQ(s.diskQuestions.size(), 1u);
  EXPECT_EQ(s.diskQuestions[0].toStdString(), "'" + name +
                                                  "' has been changed by another program since it was last opened or "
                                                  "saved here.\nOverwrite it with the tile set shown?");
  EXPECT_TRUE(FileHolds(file, theirs));
  EXPECT_TRUE(s.in->Modified());
  // Closing asks to save; the save asks again and is cancelled, so the window stays.
  s.saveAnswers = {Answer::Save};
  s.diskAnswers = {DiskAnswer::Cancel};
  EXPECT_FALSE(s.Close());
  EXPECT_TRUE(FileHolds(file, theirs));

  // Save As instead: the other file gets the table, this one stays theirs.
  const QString other = Path("mine.til");
  s.diskAnswers = {DiskAnswer::SaveAs};
  s.fileAnswers = {{other, {}}};
  s.form->Save1->trigger();
  EXPECT_TRUE(FileHolds(file, theirs));
  EXPECT_TRUE(FileHolds(other, mine));
  EXPECT_EQ(s.form->FileName(), other);

  // Overwrite: written, and then it is the window's own again.
  s.Open(file);
  WriteAll(file, kSet);
  s.diskQuestions.clear();
  s.diskAnswers = {DiskAnswer::Overwrite};
  s.form->Save1->trigger();
  EXPECT_EQ(s.diskQuestions.size(), 1u);
  EXPECT_TRUE(FileHolds(file, theirs));
  s.form->Save1->trigger();
  EXPECT_EQ(s.diskQuestions.size(), 1u);

  // Deleted since: asked before it is made again.
  QFile::remove(file);
  s.diskAnswers = {DiskAnswer::Cancel};
  s.form->Save1->trigger();
  ASSERT_EQ(s.diskQuestions.size(), 2u);
  EXPECT_EQ(s.diskQuestions[1].toStdString(),
            "'" + name + "' has been deleted since it was last opened or saved here.\nSave it again?");
  EXPECT_FALSE(QFile::exists(file));
  s.diskAnswers = {DiskAnswer::Overwrite};
  s.form->Save1->trigger();
  EXPECT_TRUE(FileHolds(file, theirs));

  // Touched only: no question.
  const timespec times[2] = {{1000, 0}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
  s.form->Save1->trigger();
  EXPECT_EQ(s.diskQuestions.size(), 3u);
  EXPECT_TRUE(s.messages.empty()) << s.MessagesText();

  // Through a link whose target's folder is gone, the message says which folder.
  const QString link = Path("link.til");
  ASSERT_EQ(::symlink(QFile::encodeName(Path("gone/x.til")).constData(), QFile::encodeName(link).constData()), 0);
  s.fileAnswers = {{link, {}}};
  s.form->SaveAs1->trigger();
  EXPECT_EQ(s.MessagesText(), "'" + link.toStdString() + "' is a link to '" + Path("gone/x.til").toStdString() +
                                  "', and the folder '" + Path("gone").toStdString() + "' does not exist");
}

// A tile file in a folder whose name is not UTF-8 opens by its bytes and saves back to
// the same file, byte for byte in name and content.
TEST_F(KeepTest, AFolderNameThatIsNotUtf8IsKeptByteForByte) {
  const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/caf\xe9\xff\nfolder";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  struct Remove {  // a name QTemporaryDir cannot say
    std::string folder;
    ~Remove() { std::filesystem::remove_all(folder); }
  } remove{folder};
  const std::string path = folder + "/set.til";
  WriteAll(std::filesystem::path(path), "TABLESIZE 4,2\nTILE A,1,2,4,0000FF\n");
  Session s;
  s.in->ReadTileFile(path);
  EXPECT_EQ(s.in->FileNameBytes(), path);
  EXPECT_EQ(s.form->Tilegrid->Cell(0, 1), "A");
  s.form->Save1->trigger();
  EXPECT_TRUE(s.messages.empty()) << s.MessagesText();
  EXPECT_TRUE(FileHolds(std::filesystem::path(path), kSet.substr(0, 15) + "TILE A,1,2,4,0000FF\r\n"));
  // A name set as text is the text's own again.
  s.in->Document().SaveAs(Path("plain.til"));
  EXPECT_EQ(s.in->FileNameBytes(), Path("plain.til").toStdString());
}

// As installed: the program's folder is not the user's to write, so the dialogs start
// in the documents folder, and Save of a file that cannot be written back (the
// installed sample) offers Save As. Run as "nobody" in a child process: for root
// nothing is read-only.
TEST_F(KeepTest, WhereNothingCanBeWrittenBackSaveOffersSaveAs) {
  uid_t uid;
  gid_t gid;
  if (::geteuid() == 0 && !testsupport::NobodyIds(uid, gid)) GTEST_SKIP() << "no user nobody";
  // The installed sample: a folder and a file that only root could write.
  ASSERT_TRUE(QDir(dir.path()).mkdir("share"));
  const QString sample = Path("share/sample.til");
  WriteAll(sample, kSet);
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(sample).constData(), 0444), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(Path("share")).constData(), 0555), 0);
  // A folder the user may write.
  ASSERT_TRUE(QDir(dir.path()).mkdir("mine"));
  ASSERT_EQ(::chmod(QFile::encodeName(Path("mine")).constData(), 0777), 0);
  const QString mine = Path("mine/copy.til");

  Session s;
  s.Open(sample);
  s.form->Tilegrid->SetCell(3, 1, "9");
  const std::string expected = s.in->FileContent();
  const std::string outcome = testsupport::RunInChild(
      [&] {
        std::string seen;
        // The test programs' folder stands for the installed program's (/usr/bin).
        const QString programFolder = QCoreApplication::applicationDirPath();
        if (!QFileInfo(programFolder).isWritable() && tilearea::TForm1Access::StartFolder() == programFolder)
          seen += "the dialogs start in the program's folder; ";
        s.acceptSaveAs = true;
        s.fileAnswers = {{mine, {}}};
        s.form->Save1->trigger();
        for (const QString& offer : s.saveAsOffers) seen += offer.toStdString() + "; ";
        return seen + s.MessagesText() + "; now " + s.form->FileName().toStdString();
      },
      testsupport::ChildLimits().AsNobody().Timeout(30));
  ::chmod(QFile::encodeName(Path("share")).constData(), 0755);
  EXPECT_EQ(outcome, "File access denied\n" + sample.toStdString() + "\nSave it under another name?; ; now " +
                         mine.toStdString());
  EXPECT_TRUE(FileHolds(sample, kSet));
  EXPECT_TRUE(FileHolds(mine, expected));
}

}  // namespace
