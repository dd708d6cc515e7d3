// Pictures for tilefill, drawn by the same code as the program's window.
#include "tools/tilefill_export.h"

#include <QGuiApplication>

#include "drawing/pattern_paint.h"

namespace tilefill {

std::string ExportWithQt(const ExportRequest& r, int& argc, char** argv) {
  static QGuiApplication* app = [&] {
    // Pictures need fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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

}  // namespace tilefill
