// SPDX-License-Identifier: MIT
// TForm1's side of "Find pattern": the handlers of "Find pattern" and "Stop", what a
// search is asked for, and the window as the search controller sees it.
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <thread>
#include <utility>

#include "engine/fill_engine.h"
#include "engine/stock_check.h"

#include "ui/mainwindow.h"
#include "ui/search_controller.h"
#include "ui/window_widgets.h"

namespace tilearea {

class TForm1::SearchWindow final : public TSearchController::Window {
 public:
  explicit SearchWindow(TForm1& form) : form_(form) {}

  tiling::SearchRequest SearchStarting() override {
    if (form_.SearchMethod == tiling::SearchMethod::Count) {
      // A count leaves the drawing and what it holds as they are; a file opened just
      // before shows its area, empty.
      if (form_.fileViewPending_) {
        form_.fileViewPending_ = false;
        form_.ShowView(form_.viewBefore_);
      }
      return form_.SearchRequest();
    }
    // What the window goes back to when the search fails at its set-up: the drawing
    // as it is, or the empty area of a file just opened.
    if (!form_.fileViewPending_) form_.viewBefore_ = form_.CurrentView();
    form_.fileViewPending_ = false;
    form_.PatternHeld = false;
    form_.PatternTilesTakenOut = false;
    ++form_.shownSerial_;
    form_.SelectHeldRow(-1);  // the fill shown from now on is none of the held patterns
    form_.Panel1->hide();
    form_.ViewFrame.Left = form_.Panel1->x();
    form_.ViewFrame.Top = form_.Panel1->y();
    return form_.SearchRequest();
  }
  std::optional<QString> CannotWork(const tiling::SearchRequest& request) override {
    // A count of such a table is simply 0.
    if (request.method == tiling::SearchMethod::Count) return std::nullopt;
    std::optional<std::string> why = tiling::StockCannotCover(form_.Table(), request.exclusions, request.cutEdges);
    if (!why)
      why = tiling::MinCutCannotBeKept(form_.Table(), request.exclusions, request.cutEdges, request.rules.minCut);
    if (!why) return std::nullopt;
    return QString::fromStdString(*why);
  }
  void SetUpFailed() override { form_.ShowView(form_.viewBefore_); }
  tiling::TDrawFrame& ViewFrame() override { return form_.ViewFrame; }
  void RepaintPattern() override { form_.RepaintDrawing(); }
  void UpdateUsage() override { form_.UpdateUsage(); }
  void ShowRunning() override {
    form_.StopBtn->setEnabled(true);
    form_.StopKey->setEnabled(true);
  }
  void ShowIdle(bool completed) override {
    if (completed) form_.RepaintDrawing();
    form_.StopBtn->setEnabled(false);
    form_.StopKey->setEnabled(false);
    form_.SaveBtn->setEnabled(true);
    if (!completed) form_.Surface->update();
    // The document was replaced while it ran (New, Undo of an Open).
    if (form_.clearAfterSearch_) form_.ClearShownPattern();
    // A file was opened while it ran, with the count chosen.
    if (form_.fileViewAfterSearch_) {
      form_.fileViewAfterSearch_ = false;
      form_.fileViewPending_ = false;
      form_.ShowView(form_.viewBefore_);
    }
  }
  void ShowMessage(const QString& text) override { form_.ShowMessage(text); }
  void CloseLater() override {
    QTimer::singleShot(0, &form_, [form = &form_] { form->close(); });
  }
  void SearchStateChanged() override { form_.WriteTestStatus(); }

 private:
  TForm1& form_;
};

void TForm1::CreateSearch() {
  searchWindow_ = std::make_unique<SearchWindow>(*this);
  search_ = std::make_unique<TSearchController>(*engine_, *searchWindow_, Tag, *SearchStatus);
}

void TForm1::GetNextBtnClick() { search_->Find(); }

void TForm1::SearchOpenedFile() {
  if (SearchMethod != tiling::SearchMethod::Count) {
    search_->Find();
    return;
  }
  // The tilings are counted on "Find pattern" alone: the file opened shows its area,
  // empty, once a running search has stopped.
  if (Searching()) {
    fileViewAfterSearch_ = true;
    search_->Stop();
    return;
  }
  fileViewPending_ = false;
  WriteTestStatus();
}

void TForm1::StopBtnClick() { search_->Stop(); }

bool TForm1::Searching() const { return search_->Running(); }

void TForm1::SeedRandom(uint64_t seed) { search_->Seed(seed); }

void TForm1::SetSearchClock(std::function<double()> seconds) { search_->SetClock(std::move(seconds)); }

void TForm1::SetPaceClock(std::function<double()> seconds) { search_->SetPaceClock(std::move(seconds)); }

TForm1::ShownView TForm1::CurrentView() const {
  ShownView v;
  engine_->CopyPatternInto(v.pattern);
  v.unit = UnitSize();
  v.frame = ViewFrame;
  v.held = PatternHeld;
  v.tilesTakenOut = PatternTilesTakenOut;
  return v;
}

void TForm1::ShowView(const ShownView& v) {
  engine_->SetPattern(v.pattern);
  SetUnitSize(v.unit);
  ViewFrame = v.frame;
  PatternHeld = v.held;
  PatternTilesTakenOut = v.tilesTakenOut;
  UpdateUsage();
  RepaintDrawing();
}

void TForm1::ShowOpenedFile() {
  // The file's area, empty, at the scale its tiles give it; without a unit or a
  // scale (a table or an area the search refuses) nothing is drawn but the table
  // and its usage.
  ShownView v;
  const int64_t h = Table().AreaHeight();
  const int64_t w = Table().AreaWidth();
  if (h >= 0 && w >= 0 && h <= std::numeric_limits<int32_t>::max() && w <= std::numeric_limits<int32_t>::max()) {
    v.pattern.AreaH = static_cast<int32_t>(h);
    v.pattern.AreaW = static_cast<int32_t>(w);
  }
  v.pattern.Exclusions = Exclusions();
  v.frame = ViewFrame;
  v.frame.Left = Panel1->x();
  v.frame.Top = Panel1->y();
  try {
    v.unit = tiling::TableUnitSize(Table());
    tiling::ApplyViewScale(v.frame, h, w, v.unit, Panel1->width(), Panel1->height());
  } catch (const std::exception&) {
    v.unit = 0;
  }
  viewBefore_ = v;
  fileViewPending_ = true;
  // A search running now goes on with the engine until it has stopped: the file's
  // view waits for the search that follows.
  if (!Searching()) ShowView(v);
}

tiling::SearchRequest TForm1::SearchRequest() const {
  tiling::SearchRequest request;
  request.method = SearchMethod;
  request.rules = Rules;
  request.exclusions = Exclusions();
  request.cutEdges = CutEdges;
  request.maxSeconds = MaxRunSecs;
  request.fallback = FallBackToExhaustive;
  // The random fill on as many threads as the processor runs at once; the exhaustive
  // search takes one whatever this says.
  if (SearchOnAllCores) request.jobs = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  request.panelWidth = Panel1->width();
  request.panelHeight = Panel1->height();
  return request;
}

}  // namespace tilearea
