// SPDX-License-Identifier: MIT
// The credit line: the user guide in the program's own help window, or a configured
// home page in the browser, and every failure shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>

#include "support/window_fixture.h"
#include "ui/helpform.h"

namespace {

using windowtest::WindowTest;

class HelpTest : public WindowTest {
 protected:
  void TearDown() override {
    QFile::remove(tilearea::TForm1Access::GuideFile());
    WindowTest::TearDown();
  }
  // The shipped guide where the program looks for it.
  static void InstallGuide() {
    ASSERT_TRUE(QFile::copy(TILEAREA_SOURCE_DIR "/data/tilearea-guide.html", tilearea::TForm1Access::GuideFile()));
  }
  bool HelpShown() const { return in->HelpForm && in->HelpForm->isVisible(); }
  void ClickCredit() { QTest::mouseClick(form->StaticText1, Qt::LeftButton); }
};

TEST_F(HelpTest, TheHomePageComesFromTheBuild) { EXPECT_EQ(in->HomePage, QString(TILEAREA_HOME_PAGE)); }

TEST_F(HelpTest, WithoutAHomePageTheGuideOpensInTheHelpWindow) {
  InstallGuide();
  in->HomePage.clear();
  ClickCredit();
  ASSERT_TRUE(HelpShown());
  EXPECT_TRUE(urls.empty()) << "no browser is asked";
  EXPECT_TRUE(messages.empty());
  QTextBrowser* browser = in->HelpForm->Browser;
  EXPECT_EQ(browser->source(), QUrl::fromLocalFile(tilearea::TForm1Access::GuideFile()));
  EXPECT_EQ(browser->documentTitle(), "Tile an area: user guide");
  EXPECT_TRUE(browser->toPlainText().contains("The tile table"));
  // A link within the guide moves in it; one to elsewhere goes to the desktop,
  // and a failure there is shown.
  emit browser->anchorClicked(QUrl("#table"));
  EXPECT_EQ(browser->source().fragment(), "table");
  EXPECT_TRUE(urls.empty());
  browserAnswers = false;
  emit browser->anchorClicked(QUrl("https://example.org/tiles"));
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], QUrl("https://example.org/tiles"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].contains("https://example.org/tiles could not be opened")) << messages[0].toStdString();
  // Escape closes it.
  QApplication::setActiveWindow(in->HelpForm);
  QTest::keyClick(browser, Qt::Key_Escape);
  EXPECT_FALSE(HelpShown());
}

TEST_F(HelpTest, AMissingGuideIsShownAsAMessageNamingIt) {
  in->HomePage.clear();
  ClickCredit();
  EXPECT_FALSE(HelpShown());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The user guide could not be opened: No such file or directory\n" +
                             QDir::toNativeSeparators(tilearea::TForm1Access::GuideFile()));
}

TEST_F(HelpTest, AConfiguredHomePageOpensInTheBrowserAndAFailureIsShown) {
  InstallGuide();
  in->HomePage = "https://example.org/tile-an-area";
  ClickCredit();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], QUrl("https://example.org/tile-an-area"));
  EXPECT_FALSE(HelpShown());
  EXPECT_TRUE(messages.empty());
  // No browser: the failure is told, and the guide opens in the help window.
  browserAnswers = false;
  ClickCredit();
  EXPECT_EQ(urls.size(), 2u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "The home page could not be opened: no web browser answered.\n"
            "https://example.org/tile-an-area\nThe user guide opens instead.");
  EXPECT_TRUE(HelpShown());
}

}  // namespace
