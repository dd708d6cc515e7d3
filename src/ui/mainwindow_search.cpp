// TForm1's side of "Find pattern": the handlers of "Find pattern" and "Stop", what a
// search is asked for, and the window as the search controller sees it.
#include <QTimer>
#include <algorithm>
#include <thread>
#include <utility>

#include "ui/mainwindow.h"
#include "ui/search_controller.h"
#include "ui/window_widgets.h"

namespace tilearea {

class TForm1::SearchWindow final : public TSearchController::Window {
 public:
  explicit SearchWindow(TForm1& form) : form_(form) {}

  tiling::SearchRequest SearchStarting() override {
    form_.PatternHeld = false;
    form_.PatternTilesTakenOut = false;
    ++form_.shownSerial_;
    form_.SelectHeldRow(-1);  // the fill shown from now on is none of the held patterns
    form_.Panel1->hide();
    form_.ViewFrame.Left = form_.Panel1->x();
    form_.ViewFrame.Top = form_.Panel1->y();
    return form_.SearchRequest();
  }
  tiling::TDrawFrame& ViewFrame() override { return form_.ViewFrame; }
  void RepaintPattern() override { form_.RepaintDrawing(); }
  void UpdateUsage() override { form_.UpdateUsage(); }
  void ShowRunning() override { form_.StopBtn->setEnabled(true); }
  void ShowIdle(bool completed) override {
    if (completed) form_.RepaintDrawing();
    form_.StopBtn->setEnabled(false);
    form_.SaveBtn->setEnabled(true);
    if (!completed) form_.Surface->update();
    // The document was replaced while it ran (New, Undo of an Open).
    if (form_.clearAfterSearch_) form_.ClearShownPattern();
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

void TForm1::StopBtnClick() { search_->Stop(); }

bool TForm1::Searching() const { return search_->Running(); }

void TForm1::SeedRandom(uint64_t seed) { search_->Seed(seed); }

void TForm1::SetSearchClock(std::function<double()> seconds) { search_->SetClock(std::move(seconds)); }

void TForm1::SetPaceClock(std::function<double()> seconds) { search_->SetPaceClock(std::move(seconds)); }

tiling::SearchRequest TForm1::SearchRequest() const {
  tiling::SearchRequest request;
  request.method = SearchMethod;
  request.rules = Rules;
  request.exclusions = Exclusions();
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
