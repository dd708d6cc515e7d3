// The print commands of the main window.
#include "mainwindow.h"

namespace tilearea {

void TForm1::CreatePrintForms() {}
// The page layout's designed 1 column and 2 rows.
int32_t TForm1::LayoutPatternsPerPage() { return 2; }
void TForm1::PrintOptions1Click() {}
void TForm1::PrintPreview1Click() {}
void TForm1::PrintSavedPages1Click() {}

}  // namespace tilearea
