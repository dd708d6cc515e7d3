// SPDX-License-Identifier: MIT
// A room that is not a whole number of grid cells, searched without cutting in the
// main window: its bare strips show in the drawing inside the room's real outline,
// which the view is scaled to fit in the panel, and so does the held pattern shown
// again.
#include <QImage>

#include "drawing/drawing.h"
#include "support/window_fixture.h"
#include "ui/pattern_display.h"

namespace windowtest {
namespace {

class BareStripWindowTest : public WindowTest {};

TEST_F(BareStripWindowTest, TheRoomsBareStripsShowAtItsRealSize) {
  const std::vector<Row> sample = {{"L", "60", "60", "10", "8FC3D8"},
                                   {"R", "30", "60", "16", "3C5AC0"},
                                   {"S", "30", "30", "24", "908070"},
                                   {"G", "30", "30", "12", "238E6B"},
                                   {"W", "90", "90", "2", "C08040"}};
  const QColor shade = QColor::fromRgba(tilearea::kBareShade);
  struct Case {
    int64_t height, width;
  } cases[] = {{310, 365}, {40, 59}};  // the second's strip nearly doubles its width
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    SetTable(sample, c.height, c.width);
    ClickFind();
    ASSERT_GT(form->Pattern().Count(), 0) << MessagesText();
    auto check = [&](const std::string& what) {
      SCOPED_TRACE(what);
      const QImage img = in->Drawing->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const tiling::TDrawFrame& f = form->ViewFrame;
      const auto px = [&](int64_t x) { return static_cast<int>(f.Left + x * f.CellW / 30); };
      const auto py = [&](int64_t y) { return static_cast<int>(f.Top + y * f.CellH / 30); };
      const int64_t wholeW = c.width / 30 * 30, wholeH = c.height / 30 * 30;
      // The middle of the strip at the right and of the one at the bottom.
      EXPECT_EQ(img.pixelColor(px((wholeW + c.width) / 2), py(c.height / 2)), shade);
      EXPECT_EQ(img.pixelColor(px(wholeW / 2), py((wholeH + c.height) / 2)), shade);
      // The room's real edge inside the panel.
      EXPECT_LE(px(c.width), form->Panel1->geometry().right() + 1);
      EXPECT_LE(py(c.height), form->Panel1->geometry().bottom() + 1);
    };
    check("found");
    const int held = in->HeldPatternCount();
    form->SaveBtnClick();
    ASSERT_EQ(in->HeldPatternCount(), held + 1) << MessagesText();
    EXPECT_EQ(in->HeldPattern(held).AreaW, c.width);
    EXPECT_EQ(in->HeldPattern(held).AreaH, c.height);
    ClickFind();
    SelectHeld(held);
    check("held and shown again");
  }
}

}  // namespace
}  // namespace windowtest
