// SPDX-License-Identifier: MIT
// tilefill's picture module: a pattern drawn by the same code as the program's
// window into a PNG or SVG file. tilefill loads it only for --png and --svg.
#include <QGuiApplication>

#include "about/about.h"
#include "drawing/pattern_paint.h"
#include "tools/picture_module.h"

namespace {

std::string WritePicture(const tilefill::ExportRequest& r) {
  static QGuiApplication* app = [] {
    // Pictures need fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tilefill";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  tilearea::PatternView view;
  try {
    view = tilearea::ForExport(tilearea::MakePatternView(*r.pattern, r.pattern->AreaH, r.pattern->AreaW, r.unit,
                                                         tilearea::DrawOptions{true, r.ids}, r.ticks, {}));
  } catch (const std::exception& e) {
    return e.what();
  }
  const QString error = tilearea::ExportPattern(view, QString::fromLocal8Bit(r.path.c_str()),
                                                r.svg ? tilearea::ExportFormat::Svg : tilearea::ExportFormat::Png);
  return error.toStdString();
}

const tilefill::PictureModule kModule{tilefill::kPictureInterface, tilearea::about::kVersion,
                                      sizeof(tilefill::ExportRequest), sizeof(std::string), &WritePicture};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tilefill::PictureModule* tilefill_picture_module() {
  return &kModule;
}
