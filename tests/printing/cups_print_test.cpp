// SPDX-License-Identifier: MIT
// Printing through a real print system: a private CUPS scheduler that the test
// script starts (cups_print_test.sh), with a queue that takes jobs and one that
// refuses them. The job's name reaches the queue; a refused job, and one handed on
// after the print service stopped, are errors that say why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cups/cups.h>

#include <QPrinter>
#include <QString>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "fake_host.h"
#include "printing/print_pages.h"

namespace {

using printing_test::FakeHost;

// Prints three held patterns on `queue` as PrintSavedPages1Click does, the print
// dialog answered with that queue; `whileDialogOpen` runs as the dialog would be
// up. Returns the error's message, empty when none.
std::string PrintOn(const char* queue, const std::function<void()>& whileDialogOpen = {}) {
  FakeHost host;
  host.Hold(3);
  host.tileFile = "/home/ann/patio.til";
  tilearea::PagePrinter printer;
  printer.choosePrinter = [&](QPrinter& p, QWidget*) {
    p.setPrinterName(QString::fromLatin1(queue));
    if (whileDialogOpen) whileDialogOpen();
    return p.printerName() == QString::fromLatin1(queue) && p.outputFormat() == QPrinter::NativeFormat;
  };
  try {
    printer.PrintAll(host);
  } catch (const tiling::Error& e) {
    return e.what();
  }
  return "";
}

// Whether process `pid` runs (a zombie does not: it has let go of its socket).
bool Running(const char* pid) {
  std::ifstream stat(std::string("/proc/") + pid + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const size_t end = text.rfind(')');  // the state follows the command's name
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] != 'Z';
}

// The names of the jobs `queue` has had.
std::vector<std::string> JobNames(const char* queue) {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.emplace_back(jobs[i].title);
  cupsFreeJobs(n, jobs);
  return names;
}

TEST(CupsPrinting, AJobReachesTheQueueUnderItsName) {
  EXPECT_EQ(PrintOn("Taking"), "");
  EXPECT_EQ(JobNames("Taking"), std::vector<std::string>{"Tile an area - patio.til"});
}

TEST(CupsPrinting, AQueueThatRefusesJobsIsReported) {
  EXPECT_EQ(PrintOn("Refusing"),
            "The print job \"Tile an area - patio.til\" did not reach the printer \"Refusing\".\n"
            "The print system says: Destination \"Refusing\" is not accepting jobs.");
  EXPECT_TRUE(JobNames("Refusing").empty());
}

// Last: it stops the scheduler, and the print system is then not running.
TEST(CupsPrinting, AJobHandedOnAfterThePrintServiceStoppedIsReported) {
  const char* pid = std::getenv("TILEAREA_TEST_CUPSD_PID");
  ASSERT_NE(pid, nullptr);
  const std::string message = PrintOn("Taking", [pid] {
    ASSERT_EQ(kill(std::atoi(pid), SIGKILL), 0);
    for (int i = 0; i < 400 && Running(pid); ++i) usleep(25000);
    ASSERT_FALSE(Running(pid));
  });
  // Said in words: CUPS itself is left with the socket's "No such file or directory".
  EXPECT_EQ(message,
            "The print job \"Tile an area - patio.til\" did not reach the printer \"Taking\": the print system "
            "(CUPS) is not running, or cannot be reached.\nStart the print service, then print again.");
}

}  // namespace
