// The program's entry: the main window first, then its four dialogs, hidden; the
// event loop shows the main window, whose activation runs the start-up steps.
#include <QApplication>

#include "mainwindow.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tile an area"));
  tilearea::TForm1 Form1;
  Form1.CreateDialogs();
  Form1.show();
  Form1.activateWindow();
  return QApplication::exec();
}
