// The program's entry: the main window first, then its four dialogs, hidden; the
// event loop shows the main window, whose activation runs the start-up steps.
#include <QApplication>
#include <QScreen>

#include "ui/mainwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tile an area"));
  tilearea::TForm1 Form1;
  Form1.CreateDialogs();
  // Where it was when it last closed; else centred on the screen when first shown.
  const QScreen* screen = Form1.screen();
  if (!Form1.RestorePlacement() && screen) {
    const QRect area = screen->availableGeometry();
    Form1.move(area.center() - QPoint(Form1.width() / 2, Form1.height() / 2));
  }
  Form1.show();
  Form1.activateWindow();
  return QApplication::exec();
}
