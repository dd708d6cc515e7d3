// SPDX-License-Identifier: MIT
// TForm1's Options menu beyond the page layout: the run-time limit with its dialog,
// the search method (or the count of the tilings) and the random fill's fallback to the
// exhaustive search, the laying rules, the search on all processor cores, the tiles cut
// at the edges and the smallest piece a cut tile keeps there.
// With the defaults ("Random fill", no rule, one core, no cut) "Find pattern" is
// the plain random fill.
#include <QActionGroup>
#include <QMenu>
#include <limits>

#include "engine/errors.h"
#include "ui/jointform.h"
#include "ui/mainwindow.h"
#include "ui/maxrunform.h"
#include "ui/mincutform.h"

namespace tilearea {

namespace {
// A limit of 0 or less means that no limit is set and gives the plain caption; 300 gives "Longest
// straight joint: 300...". BuildOptionsMenu starts from the plain form by passing 0, and
// ShowLayingRules rewrites the text from the rule in force.
QString JointCaption(int64_t limit) {
  return limit > 0 ? TForm1::tr("Longest straight &joint: %1...").arg(limit) : TForm1::tr("Longest straight &joint...");
}
QString MinCutCaption(int64_t limit) {
  return limit > 0 ? TForm1::tr("&Smallest cut piece: %1...").arg(limit) : TForm1::tr("&Smallest cut piece...");
}
}  // namespace

// Every action is connected through triggered, which Qt emits when the user picks an action but
// not on setChecked. ShowLayingRules and ShowCutEdges can therefore set marks without running the
// click handlers and writing the settings back.
void TForm1::BuildOptionsMenu() {
  Oprtions1->addSeparator();
  auto* methods = new QActionGroup(this);
  // One of the three methods stays marked: picking the marked one again does not clear it, so
  // SearchMethodClick finds a definite choice.
  methods->setExclusive(true);
  RandomFill1 = Oprtions1->addAction(tr("&Random fill"));
  RandomFill1->setObjectName(QStringLiteral("RandomFill1"));
  ExhaustiveSearch1 = Oprtions1->addAction(tr("&Exhaustive search"));
  ExhaustiveSearch1->setObjectName(QStringLiteral("ExhaustiveSearch1"));
  CountTilings1 = Oprtions1->addAction(tr("Cou&nt the tilings"));
  CountTilings1->setObjectName(QStringLiteral("CountTilings1"));
  for (QAction* a : {RandomFill1, ExhaustiveSearch1, CountTilings1}) {
    a->setCheckable(true);
    methods->addAction(a);
    connect(a, &QAction::triggered, this, [this] { Guard([this] { SearchMethodClick(); }); });
  }
  // This sets the mark alone; SearchMethodClick does not run, so SearchMethod keeps the value it
  // already has.
  RandomFill1->setChecked(true);
  Fallback1 = Oprtions1->addAction(
      tr("&Go on with the exhaustive search when the random fill has not covered the area in a second"));
  Fallback1->setObjectName(QStringLiteral("Fallback1"));
  Fallback1->setCheckable(true);
  connect(Fallback1, &QAction::triggered, this, [this] { Guard([this] { Fallback1Click(); }); });
  Oprtions1->addSeparator();
  AvoidFourCorners1 = Oprtions1->addAction(tr("Avoid &four-corner joints"));
  AvoidFourCorners1->setObjectName(QStringLiteral("AvoidFourCorners1"));
  AvoidFourCorners1->setCheckable(true);
  connect(AvoidFourCorners1, &QAction::triggered, this, [this] { Guard([this] { AvoidFourCorners1Click(); }); });
  LongestJoint1 = Oprtions1->addAction(JointCaption(0));
  LongestJoint1->setObjectName(QStringLiteral("LongestJoint1"));
  // Being checkable, the action flips its mark on each click, before the handler opens the dialog.
  // LongestJoint1Click has to set the mark again from the rule afterwards.
  LongestJoint1->setCheckable(true);
  connect(LongestJoint1, &QAction::triggered, this, [this] { Guard([this] { LongestJoint1Click(); }); });
  ApartSizes1 = Oprtions1->addAction(tr("Keep tiles of one si&ze apart"));
  ApartSizes1->setObjectName(QStringLiteral("ApartSizes1"));
  ApartTypes1 = Oprtions1->addAction(tr("Keep tiles of one t&ype apart"));
  ApartTypes1->setObjectName(QStringLiteral("ApartTypes1"));
  for (QAction* a : {ApartSizes1, ApartTypes1}) {
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this] { Guard([this] { ApartClick(); }); });
  }
  Oprtions1->addSeparator();
  AllCores1 = Oprtions1->addAction(tr("Search on all processor &cores"));
  AllCores1->setObjectName(QStringLiteral("AllCores1"));
  AllCores1->setCheckable(true);
  connect(AllCores1, &QAction::triggered, this, [this] { Guard([this] { AllCores1Click(); }); });
  Oprtions1->addSeparator();
  CutEdgesMenu = Oprtions1->addMenu(tr("Cut &tiles at the edges"));
  CutEdgesMenu->setObjectName(QStringLiteral("CutEdgesMenu"));
  auto* cuts = new QActionGroup(this);
  // At most one cut mode is marked, and a click on the marked one clears it. Having no mark is how
  // the user turns cutting off, so plain exclusivity would leave no way back to it.
  cuts->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  CutAtEnd1 = CutEdgesMenu->addAction(tr("at the &right and bottom"));
  CutAtEnd1->setObjectName(QStringLiteral("CutAtEnd1"));
  CutCentred1 = CutEdgesMenu->addAction(tr("&centred"));
  CutCentred1->setObjectName(QStringLiteral("CutCentred1"));
  for (QAction* a : {CutAtEnd1, CutCentred1}) {
    a->setCheckable(true);
    cuts->addAction(a);
    connect(a, &QAction::triggered, this, [this] { Guard([this] { CutEdgesClick(); }); });
  }
  MinCut1 = Oprtions1->addAction(MinCutCaption(0));
  MinCut1->setObjectName(QStringLiteral("MinCut1"));
  MinCut1->setCheckable(true);
  connect(MinCut1, &QAction::triggered, this, [this] { Guard([this] { MinCut1Click(); }); });

  JointForm = new TJointForm(this);
  JointForm->showMessage = [this](const QString& text) { ShowMessage(text); };
  JointForm->hide();
  MinCutForm = new TMinCutForm(this);
  MinCutForm->showMessage = [this](const QString& text) { ShowMessage(text); };
  MinCutForm->hide();
}

// The limit is held in seconds and split for the dialog: 150 shows as 2 minutes and 30 seconds,
// and reads back as 2 * 60 + 30 = 150.
void TForm1::SetMaxRunTime1Click() {
  MaxRunForm->UpDown1->SetPosition(MaxRunSecs / 60);
  MaxRunForm->UpDown2->SetPosition(MaxRunSecs % 60);
  // Cancel, Escape or the close box keep the limit.
  if (ExecDialog(*MaxRunForm) != QDialog::Accepted) return;
  const int64_t secs = MaxRunForm->MinutesEdit->Value() * 60 + MaxRunForm->SecondsEdit->Value();
  // The range is checked on the 64-bit sum before it is narrowed. 35791394 minutes and 7 seconds
  // make 2147483647, the largest value that fits; one second more raises the error, and MaxRunSecs
  // keeps its old value.
  if (secs < std::numeric_limits<int32_t>::min() || secs > std::numeric_limits<int32_t>::max())
    tiling::ThrowRangeError();
  MaxRunSecs = static_cast<int32_t>(secs);
}

// All three method actions share this handler, which reads the marks instead of asking which
// action was clicked. SearchRequest copies the result into the next request.
void TForm1::SearchMethodClick() {
  SearchMethod = ExhaustiveSearch1->isChecked() ? tiling::SearchMethod::Exhaustive
                 : CountTilings1->isChecked()   ? tiling::SearchMethod::Count
                                                : tiling::SearchMethod::RandomFill;
}

void TForm1::AvoidFourCorners1Click() { Rules.avoidFourCorners = AvoidFourCorners1->isChecked(); }

// The two marks are independent and may both be set, so both flags are read again whichever action
// was clicked.
void TForm1::ApartClick() {
  Rules.apartSizes = ApartSizes1->isChecked();
  Rules.apartTypes = ApartTypes1->isChecked();
}

// ShowLayingRules runs after a cancel too: the click has already flipped the mark, and only the
// rule knows what it should be. With a limit of 300 the click clears the mark, and cancelling
// brings it back. Accepting 0 removes the limit and the mark.
void TForm1::LongestJoint1Click() {
  JointForm->JointEdit->SetValue(Rules.maxJointLength);
  if (ExecDialog(*JointForm) == QDialog::Accepted) Rules.maxJointLength = JointForm->JointEdit->Value();
  ShowLayingRules();
}

// This follows the same course as LongestJoint1Click, including the refresh after a cancel. The
// value travels in the request's rules, where CannotWork tests it against the table before a
// search other than a count.
void TForm1::MinCut1Click() {
  MinCutForm->MinCutEdit->SetValue(Rules.minCut);
  if (ExecDialog(*MinCutForm) == QDialog::Accepted) Rules.minCut = MinCutForm->MinCutEdit->Value();
  ShowLayingRules();
}

// Carries the settings from Rules to the menu, the opposite way to the click handlers. Rules is
// the authority here, so code that changes it by other means must call this to keep marks and
// captions in step.
void TForm1::ShowLayingRules() {
  AvoidFourCorners1->setChecked(Rules.avoidFourCorners);
  LongestJoint1->setChecked(Rules.maxJointLength > 0);
  LongestJoint1->setText(JointCaption(Rules.maxJointLength));
  ApartSizes1->setChecked(Rules.apartSizes);
  ApartTypes1->setChecked(Rules.apartTypes);
  MinCut1->setChecked(Rules.minCut > 0);
  MinCut1->setText(MinCutCaption(Rules.minCut));
}

// Only the choice is kept here; SearchRequest turns it into a thread count, raising it to 1 when
// the processor count is reported as 0.
void TForm1::AllCores1Click() { SearchOnAllCores = AllCores1->isChecked(); }

void TForm1::Fallback1Click() { FallBackToExhaustive = Fallback1->isChecked(); }

// Both marks can be clear, since the group allows it, and that case falls through to None.
void TForm1::CutEdgesClick() {
  CutEdges = CutCentred1->isChecked() ? tiling::TCutMode::Centre
             : CutAtEnd1->isChecked() ? tiling::TCutMode::End
                                      : tiling::TCutMode::None;
}

// The reverse of CutEdgesClick, for when CutEdges was set other than by a click. None matches
// neither comparison and clears both marks.
void TForm1::ShowCutEdges() {
  CutAtEnd1->setChecked(CutEdges == tiling::TCutMode::End);
  CutCentred1->setChecked(CutEdges == tiling::TCutMode::Centre);
}

}  // namespace tilearea
