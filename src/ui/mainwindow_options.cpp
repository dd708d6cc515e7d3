// The search method, the laying rules and the search on all processor cores: the
// Options menu's choices beyond the run-time limit and the page layout. With the
// defaults ("Random fill", no rule, one core) "Find pattern" is the plain random fill.
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <thread>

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
  Oprtions1->addSeparator();
  AllCores1 = Oprtions1->addAction(QStringLiteral("Search on all processor cores"));
  AllCores1->setObjectName(QStringLiteral("AllCores1"));
  AllCores1->setCheckable(true);
  connect(AllCores1, &QAction::triggered, this, [this] { Guard([this] { AllCores1Click(); }); });

  JointForm = new TJointForm(this);
  JointForm->showMessage = [this](const QString& text) { ShowMessage(text); };
  JointForm->hide();
}

void TForm1::SearchMethodClick() {
  SearchMethod = ExhaustiveSearch1->isChecked() ? tiling::SearchMethod::Exhaustive : tiling::SearchMethod::RandomFill;
}

void TForm1::AvoidFourCorners1Click() { Rules.avoidFourCorners = AvoidFourCorners1->isChecked(); }

void TForm1::LongestJoint1Click() {
  JointForm->JointEdit->SetValue(Rules.maxJointLength);
  if (ExecDialog(*JointForm) == QDialog::Accepted) Rules.maxJointLength = JointForm->JointEdit->Value();
  ShowLayingRules();
}

void TForm1::ShowLayingRules() {
  AvoidFourCorners1->setChecked(Rules.avoidFourCorners);
  LongestJoint1->setChecked(Rules.maxJointLength > 0);
  LongestJoint1->setText(JointCaption(Rules.maxJointLength));
}

void TForm1::AllCores1Click() { SearchOnAllCores = AllCores1->isChecked(); }

tiling::SearchRequest TForm1::SearchRequest() const {
  tiling::SearchRequest request;
  request.method = SearchMethod;
  request.rules = Rules;
  request.exclusions = Exclusions();
  request.maxSeconds = MaxRunSecs;
  // The random fill on as many threads as the processor runs at once; the exhaustive
  // search takes one whatever this says.
  if (SearchOnAllCores) request.jobs = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  request.panelWidth = Panel1->width();
  request.panelHeight = Panel1->height();
  return request;
}

}  // namespace tilearea
