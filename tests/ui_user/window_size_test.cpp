// SPDX-License-Identifier: MIT
// The window's minimum size: no control overlaps another there, nor at any size
// above it; below it the window does not go.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "support/window_fixture.h"

namespace {

using windowtest::WindowTest;

// Pairs of the client area's controls that overlap, by name.
std::vector<std::string> Overlaps(const tilearea::TForm1Access& form) {
  std::vector<const QWidget*> controls;
  for (const QObject* child : form.Surface->children()) {
    const auto* w = qobject_cast<const QWidget*>(child);
    // The drawing lies under everything; it paints only where the pattern is.
    if (w && w->isVisibleTo(form.Surface) && w != form.Drawing) controls.push_back(w);
  }
  // An up-down is made to touch its edit.
  auto buddies = [](const QWidget* a, const QWidget* b) {
    const auto* ud = qobject_cast<const tilearea::TUpDown*>(a);
    return ud && ud->Associated() == b;
  };
  std::vector<std::string> overlaps;
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      if (controls[i]->geometry().intersects(controls[j]->geometry()) && !buddies(controls[i], controls[j]) &&
          !buddies(controls[j], controls[i]))
        overlaps.push_back(controls[i]->objectName().toStdString() + " / " + controls[j]->objectName().toStdString());
  return overlaps;
}

TEST_F(WindowTest, NoControlsOverlapDownToTheMinimumSize) {
  const QSize least = form->minimumSize();
  ASSERT_GT(least.width(), 0);
  const QSize sizes[] = {least, least + QSize(1, 0), least + QSize(0, 1), least + QSize(90, 40), {1200, 900}};
  for (const QSize& size : sizes) {
    form->resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), size);
    EXPECT_EQ(Overlaps(*in), std::vector<std::string>{}) << size.width() << " x " << size.height();
  }
  form->resize(least - QSize(50, 50));
  QCoreApplication::processEvents();
  EXPECT_EQ(form->size(), least);
}

}  // namespace
