// The search method and the laying rules: the Options menu's choices beyond the
// run-time limit and the page layout. With the defaults ("Random fill", no rule)
// "Find pattern" is the plain random fill.
#include <QActionGroup>
#include <QMenu>

#include "ui/jointform.h"
#include "ui/mainwindow.h"

namespace tilearea {

namespace {
QString JointCaption(int64_t limit) {
  return limit > 0 ? QStringLiteral("Longest straight joint: %1...").arg(limit)
                   : QStringLiteral("Longest straight joint...");
}
}  // namespace

void TForm1::BuildOptionsMenu() {
  Oprtions1->addSeparator();
  auto* methods = new QActionGroup(this);
  methods->setExclusive(true);
  RandomFill1 = Oprtions1->addAction(QStringLiteral("Random fill"));
  RandomFill1->setObjectName(QStringLiteral("RandomFill1"));
  ExhaustiveSearch1 = Oprtions1->addAction(QStringLiteral("Exhaustive search"));
  ExhaustiveSearch1->setObjectName(QStringLiteral("ExhaustiveSearch1"));
  for (QAction* a : {RandomFill1, ExhaustiveSearch1}) {
    a->setCheckable(true);
    methods->addAction(a);
    connect(a, &QAction::triggered, this, [this] { Guard([this] { SearchMethodClick(); }); });
  }
  RandomFill1->setChecked(true);
  Oprtions1->addSeparator();
  AvoidFourCorners1 = Oprtions1->addAction(QStringLiteral("Avoid four-corner joints"));
  AvoidFourCorners1->setObjectName(QStringLiteral("AvoidFourCorners1"));
  AvoidFourCorners1->setCheckable(true);
  connect(AvoidFourCorners1, &QAction::triggered, this, [this] { Guard([this] { AvoidFourCorners1Click(); }); });
  LongestJoint1 = Oprtions1->addAction(JointCaption(0));
  LongestJoint1->setObjectName(QStringLiteral("LongestJoint1"));
  LongestJoint1->setCheckable(true);
  connect(LongestJoint1, &QAction::triggered, this, [this] { Guard([this] { LongestJoint1Click(); }); });

  JointForm = new TJointForm(this);
  JointForm->showMessage = [this](const QString& text) { ShowMessage(text); };
  JointForm->hide();
}

void TForm1::SearchMethodClick() {
  SearchMethod = ExhaustiveSearch1->isChecked() ? TSearchMethod::Exhaustive : TSearchMethod::RandomFill;
}

void TForm1::AvoidFourCorners1Click() { Rules.avoidFourCorners = AvoidFourCorners1->isChecked(); }

void TForm1::LongestJoint1Click() {
  JointForm->JointEdit->SetValue(Rules.maxJointLength);
  if (ExecDialog(*JointForm) == QDialog::Accepted) Rules.maxJointLength = JointForm->JointEdit->Value();
  LongestJoint1->setChecked(Rules.maxJointLength > 0);
  LongestJoint1->setText(JointCaption(Rules.maxJointLength));
}

tiling::SearchOutcome TForm1::RunChosenSearch(bool& exhausted) {
  exhausted = false;
  engine_->SetLayingRules(Rules);
  if (SearchMethod == TSearchMethod::RandomFill)
    return tiling::FindPattern(*engine_, Host(), MaxRunSecs, ViewFrame, Panel1->width(), Panel1->height());
  // The same set-up as the random fill: the unit and the view scale first.
  engine_->SetUnitSize(engine_->ComputeUnitSize());
  tiling::ApplyViewScale(ViewFrame, AreaHeight(), AreaWidth(), engine_->UnitSize(), Panel1->width(), Panel1->height());
  tiling::TSavedfig found;
  // A negative limit ends a random fill at its first dead end; the exhaustive search
  // reads a negative limit as none, so it gets 0 and also ends at its first check.
  const int32_t limit = MaxRunSecs < 0 ? 0 : MaxRunSecs;
  switch (tiling::RunExhaustive(*engine_, Host(), limit, Rules, found)) {
    case tiling::ExhaustiveOutcome::Covered:
      return tiling::SearchOutcome::Covered;
    case tiling::ExhaustiveOutcome::Exhausted:
      exhausted = true;
      return tiling::SearchOutcome::GaveUp;
    case tiling::ExhaustiveOutcome::TimedOut:
      return tiling::SearchOutcome::GaveUp;
    case tiling::ExhaustiveOutcome::Stopped:
      break;
  }
  return tiling::SearchOutcome::Stopped;
}

}  // namespace tilearea
