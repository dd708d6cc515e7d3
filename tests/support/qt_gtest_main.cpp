// SPDX-License-Identifier: MIT
// main() for GoogleTest binaries that need a QApplication. The offscreen platform
// is used unless the environment names another; the per-user configuration folder is
// a fresh one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings and other per-user files go to a folder of this run's own, never to the
  // developer's: test runs side by side and the developer's own settings never mix.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
