// SPDX-License-Identifier: MIT
// "Count the tilings" through the main window, and the exhaustive search's progress
// line and drawing while it runs.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <optional>

#include "engine/exhaustive.h"
#include "support/window_fixture.h"

using windowtest::WindowTest;

namespace {

constexpr const char* kTwentySquare = "1269984011256235834242602753102293934298576249856";

class CountTest : public WindowTest {
 protected:
  void UseCount() {
    in->CountTilings1->trigger();
    ASSERT_EQ(in->SearchMethod, tiling::SearchMethod::Count);
  }
  // A pattern drawn and held, for a count to leave alone.
  void DrawAndHold() {
    in->RandomFill1->trigger();
    SetTable({{"D", "1", "2", "8", "0000FF"}}, 4, 4);
    ClickFind();
    QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
    ASSERT_EQ(in->HeldPatternCount(), 1);
    ASSERT_EQ(form->Pattern().Count(), 8);
  }
  // The status line's number of tilings, its separators taken out.
  QString StatusDigits() const {
    const QString text = in->SearchStatus->text();
    return text.section(QLatin1Char(' '), 0, 0).remove(QLocale().groupSeparator());
  }
  static int64_t Cells(const tiling::TSavedfig& pattern) {
    int64_t cells = 0;
    for (const auto& p : pattern.Placements) cells += int64_t{p.W} * p.H;
    return cells;
  }
};

TEST_F(CountTest, TheCountIsAMethodBesideTheOthers) {
  EXPECT_FALSE(in->CountTilings1->isChecked());
  UseCount();
  EXPECT_FALSE(in->RandomFill1->isChecked());
  EXPECT_FALSE(in->ExhaustiveSearch1->isChecked());
  EXPECT_EQ(in->SearchRequest().method, tiling::SearchMethod::Count);
  in->ExhaustiveSearch1->trigger();
  EXPECT_FALSE(in->CountTilings1->isChecked());
  EXPECT_EQ(in->SearchMethod, tiling::SearchMethod::Exhaustive);
}

// Known numbers of domino tilings, in the message and on the status line, grouped for
// reading; the drawing, the held list and what Hold would hold stay as they were.
TEST_F(CountTest, FindPatternCountsAndLeavesTheDrawingAlone) {
  struct Case {
    int64_t height;
    int64_t width;
    QString status;  // the status line up to ", counted in"
    QString count;   // in the message
  };
  const QLocale locale;
  const Case cases[] = {
      {4, 4, "36 tilings", "36"}, {8, 8, locale.toString(12988816) + " tilings", locale.toString(12988816)},
      {3, 4, "11 tilings", "11"}, {1, 2, "1 tiling", "1"},
      {3, 3, "0 tilings", "0"},
  };
  DrawAndHold();
  const tiling::TSavedfig drawn = form->Pattern();
  UseCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.toStdString());
    messages.clear();
    SetTable({{"D", "1", "2", "100", "0000FF"}}, c.height, c.width);
    ClickFind();
    ASSERT_EQ(messages.size(), 1u) << MessagesText();
    EXPECT_TRUE(messages[0].startsWith("Tilings of the area with these tiles: " + c.count + "\n\nCounted in "))
        << messages[0].toStdString();
    const QString status = in->SearchStatus->text();
    EXPECT_TRUE(status.startsWith(c.status + ", counted in ") && status.endsWith(" s")) << status.toStdString();
    EXPECT_FALSE(in->Searching());
    EXPECT_FALSE(form->StopBtn->isEnabled());
    EXPECT_EQ(form->Pattern(), drawn);
    EXPECT_EQ(in->HeldPatternCount(), 1);
  }
  // The pattern shown is the one held already: Hold has nothing new to hold.
  messages.clear();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  EXPECT_EQ(in->HeldPatternCount(), 1);
  EXPECT_EQ(MessagesText(), "Current pattern has already been retained");
}

// A table the searches refuse fails the count with the same message, and the window
// stays as it was.
TEST_F(CountTest, ATableTheSearchRefusesFailsTheCountAlike) {
  for (const windowtest::Row& bad :
       {windowtest::Row{"D", "0", "2", "8", "0000FF"}, windowtest::Row{"D", "1", "2", "eight", "0000FF"}}) {
    SCOPED_TRACE(bad[1] + " " + bad[3]);
    SetTable({bad}, 4, 4);
    messages.clear();
    in->RandomFill1->trigger();
    ClickFind();
    const std::vector<QString> byTheFill = messages;
    ASSERT_EQ(byTheFill.size(), 1u) << MessagesText();
    SetTable({{"D", "1", "2", "8", "0000FF"}}, 4, 4);
    ClickFind();
    const tiling::TSavedfig before = form->Pattern();
    SetTable({bad}, 4, 4);
    messages.clear();
    UseCount();
    ClickFind();
    EXPECT_EQ(messages, byTheFill);
    EXPECT_TRUE(in->SearchStatus->text().startsWith("Search ended by an error after "))
        << in->SearchStatus->text().toStdString();
    EXPECT_EQ(form->Pattern(), before);
    EXPECT_FALSE(in->Searching());
    EXPECT_FALSE(form->StopBtn->isEnabled());
  }
}

// A number past the status line's length: the line shows its first digits and how
// many there are, its tool tip and the message the whole number, the message in lines
// of ten groups.
TEST_F(CountTest, ALargeCountIsShownInFull) {
  UseCount();
  SetTable({{"D", "1", "2", "200", "0000FF"}}, 20, 20);
  ClickFind();
  ASSERT_EQ(messages.size(), 1u) << MessagesText();
  const QString status = in->SearchStatus->text();
  EXPECT_TRUE(status.startsWith("1,269,984,011,256... (49 digits) tilings, counted in ")) << status.toStdString();
  EXPECT_EQ(in->SearchStatus->toolTip().remove(','), kTwentySquare);
  const QString message = messages[0];
  ASSERT_TRUE(message.startsWith("Tilings of the area with these tiles:\n")) << message.toStdString();
  const QStringList lines = message.section("\n\n", 0, 0).split('\n').mid(1);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].count(','), 10);  // ten groups, the last with its separator
  EXPECT_TRUE(lines[0].endsWith(','));
  EXPECT_EQ(QString(lines.join(QString())).remove(','), kTwentySquare);
  // The next command's status line has no tool tip of this count.
  in->RandomFill1->trigger();
  SetTable({{"D", "1", "2", "8", "0000FF"}}, 4, 4);
  ClickFind();
  EXPECT_TRUE(in->SearchStatus->toolTip().isEmpty());
}

// The laying rules, the parts not to be tiled and the cut at the edges change the
// count as they change the searches (known numbers of domino tilings).
TEST_F(CountTest, RulesPartsLeftFreeAndCutEdgesAreHonoured) {
  UseCount();
  SetTable({{"D", "1", "2", "100", "0000FF"}}, 2, 4);
  ClickFind();
  EXPECT_EQ(StatusDigits(), "5");
  // Of the five, two stacked pairs meet at four corners.
  in->AvoidFourCorners1->trigger();
  ClickFind();
  EXPECT_EQ(StatusDigits(), "4");
  in->AvoidFourCorners1->trigger();

  // The top row of 4 x 4 left free: 3 x 4.
  SetTable({{"D", "1", "2", "100", "0000FF"}}, 4, 4);
  in->SetExclusions({{0, 0, 4, 1}});
  ClickFind();
  EXPECT_EQ(StatusDigits(), "11");
  in->SetExclusions({});

  // 40 x 45 in cells of 10: 4 x 4 whole cells, 4 x 5 cut at the right.
  SetTable({{"D", "10", "20", "100", "0000FF"}}, 40, 45);
  ClickFind();
  EXPECT_EQ(StatusDigits(), "36");
  in->CutAtEnd1->trigger();
  ClickFind();
  EXPECT_EQ(StatusDigits(), "95");
  EXPECT_EQ(messages.size(), 5u) << MessagesText();
}

// A count that would run for minutes: the window's events run meanwhile and show its
// progress; "Stop" and Escape end it at once with no message, and the window counts
// again as before. The time limit cuts it short, and the message says so.
TEST_F(CountTest, StopEscapeAndTheLimitEndALongCount) {
  UseCount();
  form->MaxRunSecs = 3600;
  // Dominoes with two cells left free: Kasteleyn's determinant of 22,498 cells.
  SetTable({{"D", "1", "2", "100000", "0000FF"}}, 150, 150);
  in->SetExclusions({{0, 0, 1, 1}, {149, 0, 1, 1}});
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Stop");
    messages.clear();
    QString progress;
    bool stopEnabled = false;
    During(300, [&] {
      progress = in->SearchStatus->text();
      stopEnabled = form->StopBtn->isEnabled() && in->Searching();
      if (escape)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_Escape);
      else
        QTest::mouseClick(form->StopBtn, Qt::LeftButton);
    });
    ClickFind();
    EXPECT_TRUE(stopEnabled);
    EXPECT_TRUE(progress.startsWith("Counting the tilings: ") && progress.endsWith(" s of 3,600 s"))
        << progress.toStdString();
    EXPECT_TRUE(messages.empty()) << MessagesText();
    EXPECT_TRUE(in->SearchStatus->text().startsWith("Count stopped after ")) << in->SearchStatus->text().toStdString();
    EXPECT_FALSE(in->Searching());
    EXPECT_FALSE(form->StopBtn->isEnabled());
  }

  form->MaxRunSecs = -1;  // passed at once
  ClickFind();
  ASSERT_EQ(messages.size(), 1u) << MessagesText();
  EXPECT_TRUE(messages[0].startsWith("The count was cut short by the time limit after "));
  EXPECT_TRUE(
      messages[0].endsWith(": the number of tilings is not known.\nRaise the run time (Options) and count "
                           "again."))
      << messages[0].toStdString();
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Count cut short by the time limit after "))
      << in->SearchStatus->text().toStdString();

  messages.clear();
  in->SetExclusions({});
  SetTable({{"D", "1", "2", "8", "0000FF"}}, 4, 4);
  ClickFind();
  EXPECT_EQ(StatusDigits(), "36");
  EXPECT_EQ(messages.size(), 1u) << MessagesText();
}

// A second "Find pattern", and a file opened, during a count stop it; a file opened
// shows its area, empty, and is not counted until asked.
TEST_F(CountTest, ACommandDuringACountStopsIt) {
  UseCount();
  form->MaxRunSecs = 3600;
  SetTable({{"D", "1", "2", "100000", "0000FF"}}, 150, 150);
  in->SetExclusions({{0, 0, 1, 1}, {149, 0, 1, 1}});
  During(200, [&] {
    in->SetExclusions({});
    SetTable({{"D", "1", "2", "8", "0000FF"}}, 4, 4);
    ClickFind();
  });
  ClickFind();
  EXPECT_EQ(StatusDigits(), "36");
  ASSERT_EQ(messages.size(), 1u) << MessagesText();

  const QString file = settingsDir.filePath("dominoes.til");
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("TABLESIZE 2,6\r\nTILE D,1,2,6,0000FF\r\n");
  }
  for (bool during : {true, false}) {
    SCOPED_TRACE(during ? "opened during a count" : "opened");
    messages.clear();
    SetTable({{"D", "1", "2", "100000", "0000FF"}}, 150, 150);
    in->SetExclusions({{0, 0, 1, 1}, {149, 0, 1, 1}});
    if (during) {
      During(200, [&] { Open(file); });
      ClickFind();
      EXPECT_TRUE(in->SearchStatus->text().startsWith("Count stopped after "))
          << in->SearchStatus->text().toStdString();
    } else {
      Open(file);
    }
    EXPECT_TRUE(messages.empty()) << MessagesText();
    EXPECT_FALSE(in->Searching());
    EXPECT_EQ(form->Pattern().Count(), 0);
    EXPECT_EQ(form->Pattern().AreaW, 2);
    EXPECT_EQ(form->Pattern().AreaH, 6);
  }
  ClickFind();
  EXPECT_EQ(StatusDigits(), "13");  // 6 x 2 by dominoes: the Fibonacci number
  EXPECT_EQ(messages.size(), 1u) << MessagesText();
}

// While the exhaustive search runs, its progress line gives the states tried, the
// deepest cover and the dead states remembered, and the drawing shows that deepest
// fill; both move on as it goes. Stopped, it ends as before.
TEST_F(CountTest, TheExhaustiveSearchShowsItsProgressAndItsDeepestFill) {
  in->ExhaustiveSearch1->trigger();
  form->MaxRunSecs = 3600;
  // 841 cells; the tiles make up 843 with no tiling among them.
  SetTable({{"A", "2", "3", "100", "0000FF"}, {"B", "3", "5", "30", "FF0000"}, {"C", "1", "1", "3", "00FF00"}}, 29, 29);
  const QRegularExpression line(
      "^Exhaustive search: [0-9.]+ s of 3,600 s, ([0-9,]+) states tried, deepest cover ([0-9]+) % \\(([0-9,]+) of "
      "841 cells\\), ([0-9,]+) dead states remembered$");
  struct Seen {
    QString text;
    int64_t states = 0;
    int64_t deepest = 0;
    int64_t remembered = 0;
    int64_t drawn = 0;
  };
  std::vector<Seen> seen;
  const auto look = [&] {
    Seen s;
    s.text = in->SearchStatus->text();
    const QRegularExpressionMatch m = line.match(s.text);
    if (m.hasMatch()) {
      s.states = QString(m.captured(1)).remove(',').toLongLong();
      s.deepest = QString(m.captured(3)).remove(',').toLongLong();
      s.remembered = QString(m.captured(4)).remove(',').toLongLong();
    }
    s.drawn = Cells(form->Pattern());
    seen.push_back(s);
  };
  During(400, [&] {
    look();
    During(400, [&] {
      look();
      QTest::mouseClick(form->StopBtn, Qt::LeftButton);
    });
  });
  ClickFind();
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.text.toStdString());
    ASSERT_TRUE(line.match(s.text).hasMatch());
    EXPECT_GT(s.states, 1024);
    EXPECT_GT(s.remembered, 0);
    EXPECT_GT(s.deepest, 0);
    EXPECT_LT(s.deepest, 841);
    EXPECT_EQ(s.drawn, s.deepest);  // the drawing is the deepest fill
  }
  EXPECT_GT(seen[1].states, seen[0].states);
  EXPECT_GE(seen[1].deepest, seen[0].deepest);
  EXPECT_TRUE(messages.empty()) << MessagesText();
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Stopped after ")) << in->SearchStatus->text().toStdString();
}

}  // namespace
