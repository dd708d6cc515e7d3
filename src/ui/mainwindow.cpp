#include "ui/mainwindow.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "controls/form_style.h"
#include "drawing/pattern_paint.h"
#include "engine/convert.h"
#include "engine/errors.h"
#include "engine/limit_check.h"
#include "engine/usage.h"
#include "ui/exclusiongrid.h"
#include "ui/helpform.h"
#include "ui/maxrunform.h"
#include "ui/search_status.h"
#include "ui/window_search_host.h"

#ifndef TILEAREA_HOME_PAGE
#define TILEAREA_HOME_PAGE ""
#endif
#ifndef TILEAREA_GUIDE_RELPATH
#define TILEAREA_GUIDE_RELPATH "../share/doc/tilearea"
#endif
#ifndef TILEAREA_DATA_RELPATH
#define TILEAREA_DATA_RELPATH "../share/tilearea"
#endif

namespace tilearea {

std::unique_ptr<tiling::FillEngine> MakeEngine(tiling::TileTable& table) { return tiling::MakeFastEngine(table); }

namespace {

constexpr const char* kAlreadyHeldMessage = "Current pattern has already been retained";
constexpr const char* kGuideName = "tilearea-guide.html";

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Runs a clean-up when the scope ends, however it ends.
template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ~ScopeExit() { f_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

// A text as the window shows it: a NUL, which would end it in a box or a label, as \0.
QString Visible(QString text) { return text.replace(QChar(0), QStringLiteral("\\0")); }

}  // namespace

QString ErrorText(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("Out of memory");
  if (const auto* error = dynamic_cast<const tiling::Error*>(&e)) return Visible(Latin1(error->Message()));
  return QString::fromLatin1(e.what());
}

// ---------------------------------------------------------------------------

TFormSurface::TFormSurface(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TFormSurface::resizeEvent(QResizeEvent*) {
  if (onResize) onResize();
}

TStaticText::TStaticText(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // Reached by Tab like a link, and followed with Enter or Space.
  setFocusPolicy(Qt::TabFocus);
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  emit clicked();
}

void TStaticText::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    event->accept();
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TStaticText::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  // The focus frame around the text, as a focused button shows it.
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
  option.rect = QStyle::alignedRect(layoutDirection(), alignment(), text + QSize(6, 2), rect());
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

// ---------------------------------------------------------------------------

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tile an area"));
  setFont(DesignFont());

  showMessage = [this](const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), shown, QMessageBox::Ok, this);
    box.exec();
  };
  runFileDialog = [this](TFileDialog& d) {
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!d.InitialDir.isEmpty()) dialog.setDirectory(d.InitialDir);
    if (!d.Filter.isEmpty()) dialog.setNameFilter(d.Filter);
    if (!d.SelectedFilter.isEmpty()) dialog.selectNameFilter(d.SelectedFilter);
    // The dialog adds it before it asks whether to replace a file of that name.
    if (!d.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(d.DefaultSuffix);
    if (d.kind == TFileDialog::Save) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
    } else {
      dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    d.FileName = dialog.selectedFiles().first();
    d.SelectedFilter = dialog.selectedNameFilter();
    return true;
  };
  askSaveChanges = [this](const QString& name) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), QStringLiteral("Save changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    return answer == QMessageBox::Save      ? SaveAnswer::Save
           : answer == QMessageBox::Discard ? SaveAnswer::Discard
                                            : SaveAnswer::Cancel;
  };
  offerSaveAs = [this](const QString& text) {
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
  };
  askDiskChange = [this](const QString& text, tiling::DiskChange change) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, this);
    QPushButton* overwrite =
        box.addButton(change == tiling::DiskChange::Deleted ? QStringLiteral("&Save") : QStringLiteral("&Overwrite"),
                      QMessageBox::AcceptRole);
    QPushButton* saveAs = box.addButton(QStringLiteral("Save &As..."), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == overwrite ? DiskAnswer::Overwrite
           : box.clickedButton() == saveAs  ? DiskAnswer::SaveAs
                                            : DiskAnswer::Cancel;
  };
  SettingsFile = DefaultSettingsFile();
  execDialog = [](QDialog& dialog) { return dialog.exec(); };
  openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  HomePage = QStringLiteral(TILEAREA_HOME_PAGE);

  OpenDialog1.kind = TFileDialog::Open;
  OpenDialog1.Filter = QStringLiteral("Tile File (*.til)");
  SaveDialog1.kind = TFileDialog::Save;
  SaveDialog1.DefaultSuffix = QStringLiteral("til");

  testStatusFile_ = qEnvironmentVariable("TILEAREA_TEST_STATUS");
  BuildControls();
  BuildMenu();
  BuildRecentMenu();
  host_ = std::make_unique<WindowSearchHost>(*this);
  BuildExtras();
  BuildExclusionControls();
  FormCreate();
  table_ = std::make_unique<TWindowTileTable>(*Tilegrid, *AreaHeightEdit, *AreaWidthEdit, *AreaHUD, *AreaWUD);
  engine_ = MakeEngine(*table_);
  MarkSaved();  // nothing to save yet
  // The designed client area, plus the menu bar above it and the status line under it.
  resize(kDesignClientWidth, kDesignClientHeight + MainMenu1->sizeHint().height() + StatusBar1->sizeHint().height());
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
  Surface = new TFormSurface(this);
  Surface->setObjectName(QStringLiteral("Surface"));
  Surface->resize(kDesignClientWidth, kDesignClientHeight);
  setCentralWidget(Surface);
  Surface->setMinimumSize(kMinClientWidth, kMinClientHeight);
  QWidget* s = Surface;
  // The drawing first, so that every control lies above it.
  Drawing = new TPatternDisplay([this] { return PaintedView(); }, s);
  Drawing->setObjectName(QStringLiteral("Drawing"));
  Drawing->setGeometry(Surface->rect());
  connect(Drawing, &TPatternDisplay::painted, this, [this](const QString& error) {
    if (error.isEmpty())
      lastDeferredError_.clear();
    else
      ReportLater(error);
  });

  auto place = [this](QWidget* w, const char* name, QRect r, Qt::Edges edges) {
    w->setObjectName(QString::fromLatin1(name));
    // Captions in this platform's fonts may need more room than designed.
    if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) r.setWidth(std::max(r.width(), w->sizeHint().width()));
    w->setGeometry(r);
    if (w->parentWidget() == Surface) anchors_.push_back(Anchor{w, r, edges});
  };
  const Qt::Edges topLeft = Qt::TopEdge | Qt::LeftEdge;
  const Qt::Edges all = Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;

  GroupBox2 = new QGroupBox(QStringLiteral("Tiles"), s);
  place(GroupBox2, "GroupBox2", {5, 0, 284, 171}, topLeft);
  Tilegrid = new TTileGrid(GroupBox2);
  place(Tilegrid, "Tilegrid", {8, 16, 265, 113}, all);
  AddBtn = new QPushButton(QStringLiteral("Add"), GroupBox2);
  place(AddBtn, "AddBtn", {5, 145, 76, 18}, all);
  RemoveBtn = new QPushButton(QStringLiteral("Remove"), GroupBox2);
  place(RemoveBtn, "RemoveBtn", {103, 145, 76, 18}, all);
  ChangeBtn = new QPushButton(QStringLiteral("Change"), GroupBox2);
  place(ChangeBtn, "ChangeBtn", {200, 145, 76, 18}, all);

  GetNextBtn = new QPushButton(QStringLiteral("Find pattern"), s);
  place(GetNextBtn, "GetNextBtn", {20, 219, 125, 26}, topLeft);
  StopBtn = new QPushButton(QStringLiteral("Stop"), s);
  place(StopBtn, "StopBtn", {180, 220, 109, 26}, topLeft);
  StopBtn->setEnabled(false);
  SaveBtn = new QPushButton(QStringLiteral("Hold this pattern"), s);
  place(SaveBtn, "SaveBtn", {20, 259, 269, 26}, topLeft);
  ReduceBox = new QCheckBox(QStringLiteral("Reduce supply tile counts when patterns are held"), s);
  place(ReduceBox, "ReduceBox", {16, 296, 273, 17}, topLeft);
  HeldPatterns = new THeldPatterns(this);
  SaveFigList = new QListView(s);
  SaveFigList->setModel(HeldPatterns);
  // Its lower part is the "Not to be tiled" group's (BuildExclusionControls).
  place(SaveFigList, "SaveFigList", {22, 324, 236, 106}, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
  SaveFigList->setToolTip(QStringLiteral("Click to display, Del to remove"));
  SaveFigList->setSelectionMode(QAbstractItemView::SingleSelection);
  SaveFigList->setUniformItemSizes(true);
  SaveFigList->installEventFilter(this);

  Panel1 = new QLabel(QStringLiteral("Click \"Find Pattern\" button"), s);
  place(Panel1, "Panel1", {305, 7, 433, 442}, all);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setAlignment(Qt::AlignCenter);
  HLabel = new QLabel(QStringLiteral("Height"), s);
  place(HLabel, "HLabel", {751, 28, 31, 13}, Qt::TopEdge | Qt::RightEdge);
  Edit1 = new QLineEdit(QStringLiteral("1"), s);
  place(Edit1, "Edit1", {744, 56, 33, 21}, Qt::TopEdge | Qt::RightEdge);
  AreaHUD = new TUpDown(s);
  place(AreaHUD, "AreaHUD", {776, 55, 18, 26}, Qt::TopEdge | Qt::RightEdge);
  AreaHUD->SetPosition(1);

  SizeBox = new QCheckBox(QStringLiteral("Show  tile Ids "), s);
  place(SizeBox, "SizeBox", {272, 456, 97, 17}, Qt::LeftEdge | Qt::BottomEdge);
  TickBox = new QCheckBox(QStringLiteral("Show tick marks"), s);
  place(TickBox, "TickBox", {272, 476, 97, 17}, Qt::LeftEdge | Qt::BottomEdge);
  ColorBox = new QCheckBox(QStringLiteral("Show colors"), s);
  place(ColorBox, "ColorBox", {272, 496, 97, 17}, Qt::LeftEdge | Qt::BottomEdge);
  ColorBox->setChecked(true);

  auto* panel2 = new QFrame(s);
  panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel2 = panel2;
  place(Panel2, "Panel2", {424, 464, 121, 41}, topLeft);
  Label1 = new QLabel(QStringLiteral("Width"), Panel2);
  place(Label1, "Label1", {13, 12, 28, 13}, topLeft);
  Edit2 = new QLineEdit(QStringLiteral("1"), Panel2);
  place(Edit2, "Edit2", {48, 8, 29, 21}, topLeft);
  AreaWUD = new TUpDown(Panel2);
  place(AreaWUD, "AreaWUD", {81, 5, 18, 26}, topLeft);
  AreaWUD->SetPosition(1);

  StaticText1 = new TStaticText(QStringLiteral("Tile an area  \u2014  home page and user guide"), s);
  place(StaticText1, "StaticText1", {0, kDesignClientHeight - 24, kDesignClientWidth, 24},
        Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
  StaticText1->setAlignment(Qt::AlignCenter);
  QFont credit = DesignFont(16);
  credit.setBold(true);
  credit.setUnderline(true);
  StaticText1->setFont(credit);
  QPalette pal = StaticText1->palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  StaticText1->setPalette(pal);
  StaticText1->setCursor(Qt::PointingHandCursor);

  Surface->onResize = [this] {
    Drawing->setGeometry(Surface->rect());
    LayoutAnchors();
    try {
      FormResize();
    } catch (const std::exception& e) {
      // A resize comes in bursts: show its failure once, after the event.
      ReportLater(ErrorText(e));
    }
  };

  auto wire = [this](QPushButton* b, void (TForm1::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
  };
  wire(AddBtn, &TForm1::AddBtnClick);
  wire(RemoveBtn, &TForm1::RemoveBtnClick);
  wire(ChangeBtn, &TForm1::ChangeBtnClick);
  wire(GetNextBtn, &TForm1::GetNextBtnClick);
  wire(StopBtn, &TForm1::StopBtnClick);
  wire(SaveBtn, &TForm1::SaveBtnClick);
  for (QCheckBox* box : {SizeBox, TickBox, ColorBox})
    connect(box, &QCheckBox::clicked, this, [this] { Guard([this] { CheckBoxClick(); }); });
  connect(Tilegrid, &TTileGrid::cellSelected, this, [this](int col, int row) {
    Guard([this, col, row] {
      bool canSelect = true;
      TilegridSelectCell(col, row, canSelect);
    });
  });
  // The list's click: every change of selection, by mouse or keyboard, and a click
  // on the item already selected.
  connect(SaveFigList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!selfSelecting_) Guard([this] { SaveFigListClick(); });
  });
  connect(SaveFigList, &QListView::clicked, this, [this] { Guard([this] { SaveFigListClick(); }); });
  connect(StaticText1, &TStaticText::clicked, this, [this] { Guard([this] { StaticText1Click(); }); });
}

void TForm1::BuildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (handler)
      connect(a, &QAction::triggered, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
    return a;
  };
  File1 = MainMenu1->addMenu(QStringLiteral("File"));
  File1->setObjectName(QStringLiteral("File1"));
  OpenTileSet1 = item(File1, "OpenTileSet1", QStringLiteral("Open Tile Set"), &TForm1::OpenTileSet1Click);
  Save1 = item(File1, "Save1", QStringLiteral("Save "), &TForm1::Save1Click);
  SaveAs1 = item(File1, "SaveAs1", QStringLiteral("Save As..."), &TForm1::SaveAs1Click);
  ExportPattern1 = item(File1, "ExportPattern1", QStringLiteral("Export Pattern..."), &TForm1::ExportPattern1Click);
  PrintPreview1 = item(File1, "PrintPreview1", QStringLiteral("Print Preview"), &TForm1::PrintPreview1Click);
  PrintSavedPages1 =
      item(File1, "PrintSavedPages1", QStringLiteral("Print Saved Page(s)..."), &TForm1::PrintSavedPages1Click);
  N2 = File1->addSeparator();
  N2->setObjectName(QStringLiteral("N2"));
  N1 = item(File1, "N1", QStringLiteral("Exit"), &TForm1::N1Click);
  // The desktop's keys for these commands; a platform without a binding for one
  // (Save As and Quit have none on some) gets the common one.
  auto keys = [](QAction* a, QKeySequence::StandardKey key, const QKeySequence& common) {
    const QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    a->setShortcuts(bound.isEmpty() ? QList<QKeySequence>{common} : bound);
  };
  keys(OpenTileSet1, QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
  keys(Save1, QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
  keys(SaveAs1, QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  keys(N1, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
  Oprtions1 = MainMenu1->addMenu(QStringLiteral("Options"));
  Oprtions1->setObjectName(QStringLiteral("Oprtions1"));
  SetMaxRunTime1 =
      item(Oprtions1, "SetMaxRunTime1", QStringLiteral("Set Max Run Time..."), &TForm1::SetMaxRunTime1Click);
  PrintOptions1 = item(Oprtions1, "PrintOptions1", QStringLiteral("Print Page Layout..."), &TForm1::PrintOptions1Click);
  BuildOptionsMenu();
}

void TForm1::CreateDialogs() {
  CreateTileForm();
  MaxRunForm = new TMaxRunForm(this);
  MaxRunForm->hide();
  CreatePrintForms();
}

void TForm1::FormCreate() {
  AreaHeightEdit = new TIntEdit(this, Edit1);
  AreaHUD->Associate(AreaHeightEdit);
  AreaWidthEdit = new TIntEdit(this, Edit2);
  AreaWUD->Associate(AreaWidthEdit);
  // The height edit keeps to its placeholder's anchors. Found first, added after: a
  // push_back inside the loop over the same vector may move it.
  const auto placeholder =
      std::find_if(anchors_.begin(), anchors_.end(), [this](const Anchor& a) { return a.widget == Edit1; });
  if (placeholder != anchors_.end()) {
    const Anchor edit{AreaHeightEdit, placeholder->design, placeholder->edges};
    anchors_.push_back(edit);
  }
  SetReadingTabOrder();
  host_->random.Seed(static_cast<uint64_t>(QTime::currentTime().msecsSinceStartOfDay()));
}

// Tab walks the controls as they are read: the left column from the tile table
// down to the held list, then the right-hand side from the height at the top to the
// check boxes and the width under the drawing, and last the credit line.
void TForm1::SetReadingTabOrder() {
  const std::vector<QWidget*> order = {Tilegrid,      AddBtn,           RemoveBtn,        ChangeBtn,      GetNextBtn,
                                       StopBtn,       SaveBtn,          ReduceBox,        SaveFigList,    ExcludeGrid,
                                       ExcludeAddBtn, ExcludeRemoveBtn, ExcludeChangeBtn, AreaHeightEdit, SizeBox,
                                       TickBox,       ColorBox,         AreaWidthEdit,    StaticText1};
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::LayoutAnchors() {
  const int dw = Surface->width() - kDesignClientWidth;
  const int dh = Surface->height() - kDesignClientHeight;
  for (const Anchor& a : anchors_) {
    QRect r = a.design;
    const bool left = a.edges & Qt::LeftEdge, right = a.edges & Qt::RightEdge;
    const bool top = a.edges & Qt::TopEdge, bottom = a.edges & Qt::BottomEdge;
    if (left && right)
      r.setWidth(std::max(0, r.width() + dw));
    else if (right)
      r.moveLeft(r.left() + dw);
    if (top && bottom)
      r.setHeight(std::max(0, r.height() + dh));
    else if (bottom)
      r.moveTop(r.top() + dh);
    // Panel1 and Panel2 are placed by FormResize; their anchors give only the start.
    if (a.widget == Panel1 || a.widget == Panel2) continue;
    a.widget->setGeometry(r);
  }
}

// ---------------------------------------------------------------------------
// Seams and the common error handling.

void TForm1::ExplainingLimits(const std::function<void()>& f) {
  try {
    f();
  } catch (const tiling::Error& e) {
    // A limit the user can meet by what they typed: say which, and what was found.
    if (e.Message() != tiling::kRangeCheckError) throw;
    const std::string limit = tiling::DescribeBrokenLimit(Table());
    if (limit.empty()) throw;
    throw tiling::Error(e.Message() + "\n" + limit);
  }
}

void TForm1::WhileWaiting(const std::function<void()>& f) {
  if (host_)
    host_->Paused(f);
  else
    f();
}

void TForm1::ShowMessage(const QString& text) {
  WhileWaiting([&] { showMessage(Visible(text)); });
}

bool TForm1::ExecuteFileDialog(TFileDialog& d) {
  bool chosen = false;
  WhileWaiting([&] { chosen = runFileDialog(d); });
  return chosen;
}

int TForm1::ExecDialog(QDialog& dialog) {
  int result = 0;
  WhileWaiting([&] { result = execDialog(dialog); });
  return result;
}

void TForm1::Guard(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ShowMessage(ErrorText(e));
  } catch (...) {
    ShowMessage(QStringLiteral("Unknown error"));
  }
}

void TForm1::ReportLater(const QString& text) {
  if (text == lastDeferredError_) return;  // shown already, or about to be
  lastDeferredError_ = text;
  QTimer::singleShot(0, this, [this, text] { ShowMessage(text); });
}

namespace {
// A path with "." and ".." taken out, byte for byte.
std::string CleanPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part == ".." && !parts.empty() && parts.back() != "..")
      parts.pop_back();
    else if (!part.empty() && part != ".")
      parts.push_back(part);
    start = end + 1;
  }
  std::string clean = path.starts_with('/') ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) clean += (i > 0 ? "/" : "") + parts[i];
  return clean.empty() ? "." : clean;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A file the program ships: `name` beside the program, or else in the installed
// folder `installedDir` (relative to the program's); the first of them when neither
// exists.
std::string ShippedFile(const std::string& name, const std::string& installedDir) {
  std::string dir = TForm1::ProgramFolder();
  if (dir.empty()) dir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  const std::string beside = dir + "/" + name;
  const std::string installed = CleanPath(dir + "/" + installedDir + "/" + name);
  return Exists(beside) || !Exists(installed) ? beside : installed;
}
}  // namespace

std::string TForm1::ProgramFolder() {
  // The link names the program's file whatever bytes its folders' names hold.
  std::vector<char> target(PATH_MAX + 1);
  const ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
  const std::string exe(target.data(), static_cast<size_t>(n));
  const size_t slash = exe.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string TForm1::StartupSampleFile() { return ShippedFile("sample.til", TILEAREA_DATA_RELPATH); }

QString TForm1::GuideFile() { return QFile::decodeName(ShippedFile(kGuideName, TILEAREA_GUIDE_RELPATH).c_str()); }

QUrl TForm1::HomePageUrl() const {
  return HomePage.isEmpty() ? QUrl::fromLocalFile(GuideFile()) : QUrl::fromUserInput(HomePage);
}

// ---------------------------------------------------------------------------
// Window events.

bool TForm1::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && !startupDone_ && !startupQueued_) {
    startupQueued_ = true;
    QTimer::singleShot(0, this, [this] { FormActivate(); });
  }
  return QMainWindow::event(e);
}

void TForm1::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Without a window manager the window may never become active; the start-up
  // steps then run once the window is shown.
  if (!startupDone_ && !startupQueued_) {
    startupQueued_ = true;
    QTimer::singleShot(0, this, [this] { FormActivate(); });
  }
}

void TForm1::closeEvent(QCloseEvent* e) {
  if (!closeConfirmed_) {
    // Asked before a running search is stopped: Cancel lets it go on.
    if (!ConfirmDiscard()) {
      e->ignore();
      return;
    }
    closeConfirmed_ = true;
  }
  if (searching_ > 0) {
    // The search runs inside a handler further down the stack: ask it to stop and
    // close again once it has returned.
    closeRequested_ = true;
    Tag = 1;
    e->ignore();
    return;
  }
  closeConfirmed_ = false;
  try {
    SaveSettings();
  } catch (const std::exception& error) {
    ShowMessage(QStringLiteral("The settings could not be saved: ") + ErrorText(error));
  }
  e->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == SaveFigList && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Delete) {
      Guard([this, k] { SaveFigListKeyDown(k->key(), k->modifiers()); });
      return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      Guard([this] { SaveFigListKeyPress(QChar(13)); });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

void TForm1::FormActivate() {
  if (startupDone_) return;  // once per run of the program, whatever activations come
  startupDone_ = true;
  Guard([this] { StartupSteps(); });
}

void TForm1::StartupSteps() {
  MaxRunSecs = 30;
  if (MaxRunForm) {
    MaxRunForm->UpDown2->SetPosition(30);
    MaxRunForm->UpDown1->SetPosition(0);
  }
  engine_->SetPattern(tiling::TSavedfig{});
  PatternsPerPage = LayoutPatternsPerPage();
  OpenDialog1.InitialDir = StartFolder();
  SaveDialog1.InitialDir = OpenDialog1.InitialDir;
  // What the last run left, over the defaults; a first start keeps the defaults.
  LoadSettings();
  MarkSaved();
  // Saves that a kill cut short are finished before any file is read.
  for (const tiling::InterruptedSave& save : tiling::CompleteInterruptedSaves())
    ShowMessage(QString::fromLatin1(tiling::InterruptedSaveMessage(save).c_str()));
  // The header row is written even when the file fails to load.
  std::exception_ptr failure;
  try {
    if (!StartupFile.isEmpty()) {
      ReadTileFile(StartupFile);
      const QString folder = QFileInfo(StartupFile).absolutePath();
      OpenDialog1.InitialDir = folder;
      SaveDialog1.InitialDir = folder;
      AddRecentFile(StartupFile);
      RunSearchCommand();
    } else if (const std::string sample = StartupSampleFile(); Exists(sample)) {
      ReadTileFile(sample);
      RunSearchCommand();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  const char* headers[] = {"Id", "Height", "Width", "Count", "Color"};
  for (int c = 0; c < tiling::kTileColumns; ++c) Tilegrid->SetCell(c, 0, headers[c]);
  if (failure) std::rethrow_exception(failure);
}

PatternView TForm1::PaintedView() const {
  PatternView view = MakePatternView(Pattern(), Table().AreaHeight(), Table().AreaWidth(), UnitSize(), Options(),
                                     TickBox->isChecked(), ViewFrame);
  // The parts not to be tiled as the table holds them now, so that one just added
  // or drawn shows at once.
  view.exclusions = Exclusions();
  return view;
}

void TForm1::FormResize() {
  Panel1->resize(std::max(0, AreaHeightEdit->x() - Panel1->x() - 10), std::max(0, SizeBox->y() - Panel1->y() - 10));
  Panel2->move((Panel1->width() - Panel2->width()) / 2 + Panel1->x(), Panel1->y() + Panel1->height() + 10);
  RescaleView();
}

void TForm1::RescaleView() {
  // Before a tile set is there (at start, or with every row removed) there is no unit
  // and so no scale to work out; the drawing keeps its scale.
  if (Tilegrid->RowCount() <= 1) return;
  ComputeAndStoreUnitSize();
  tiling::ApplyViewScale(ViewFrame, Table().AreaHeight(), Table().AreaWidth(), UnitSize(), Panel1->width(),
                         Panel1->height());
  Surface->repaint();
}

void TForm1::CheckBoxClick() { Surface->repaint(); }

// Only what the drawing paints, now and before: the repaints at dead ends and at the
// end of a search leave the controls alone.
void TForm1::RepaintDrawing() { Drawing->RepaintView(); }

DrawOptions TForm1::Options() const { return DrawOptions{ColorBox->isChecked(), SizeBox->isChecked()}; }

int32_t TForm1::ComputeAndStoreUnitSize() {
  ExplainingLimits([this] { SetUnitSize(engine_->ComputeUnitSize()); });
  return UnitSize();
}

// ---------------------------------------------------------------------------
// The search.

void TForm1::GetNextBtnClick() { RunSearchCommand(); }

void TForm1::RunSearchCommand() {
  if (searching_ > 0) {
    // A search is running further down the stack: stop it, and let it start the new
    // one once it has returned.
    restartPending_ = true;
    Tag = 1;
    return;
  }
  do {
    restartPending_ = false;
    try {
      RunOneSearch();
    } catch (...) {
      // A search stopped for a new one may fail on the table the new command put in
      // place; the new search reports what is wrong with it.
      if (!restartPending_ || closeRequested_) throw;
    }
  } while (restartPending_ && !closeRequested_);
}

void TForm1::RunOneSearch() {
  PatternHeld = false;
  PatternTilesTakenOut = false;
  SelectHeldRow(-1);  // the fill shown from now on is none of the held patterns
  Panel1->hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool cursorSet = true;
  ++searching_;
  bool finished = false;
  // However the search ends, by an error too, the window is left idle: default
  // cursor, "Stop" disabled, "Hold this pattern" enabled.
  ScopeExit end([&] {
    if (cursorSet) QApplication::restoreOverrideCursor();
    --searching_;
    if (!finished) {
      StopBtn->setEnabled(false);
      SaveBtn->setEnabled(true);
      Surface->update();
    }
    if (searching_ == 0 && closeRequested_) QTimer::singleShot(0, this, [this] { close(); });
    WriteTestStatus();
  });
  ViewFrame.Left = Panel1->x();
  ViewFrame.Top = Panel1->y();
  host_->MarkStart();
  tiling::SearchResult result;
  try {
    ExplainingLimits([&] { result = tiling::Search(*engine_, Host(), SearchRequest(), ViewFrame); });
  } catch (const std::exception& e) {
    SearchStatus->setText(SearchErrorText(ErrorText(e).section(QLatin1Char('\n'), 0, 0), host_->Elapsed()));
    UpdateUsage();
    throw;
  }
  SearchStatus->setText(SearchMethod == tiling::SearchMethod::Exhaustive
                            ? ExhaustiveEndText(result.outcome, host_->Elapsed())
                            : SearchEndText(result.outcome, result.fill, host_->Elapsed()));
  UpdateUsage();
  // The engine has recorded the area in the pattern.
  QApplication::restoreOverrideCursor();
  cursorSet = false;
  RepaintDrawing();
  StopBtn->setEnabled(false);
  SaveBtn->setEnabled(true);
  finished = true;
}

void TForm1::StopBtnClick() { Tag = 1; }

tiling::SearchHost& TForm1::Host() { return *host_; }

void TForm1::SeedRandom(uint64_t seed) { host_->random.Seed(seed); }

void TForm1::SetSearchClock(std::function<double()> seconds) { host_->clock = std::move(seconds); }

void TForm1::SetPaceClock(std::function<double()> seconds) { host_->paceClock = std::move(seconds); }

void TForm1::WriteTestStatus() {
  if (testStatusFile_.isEmpty()) return;
  QString text;
  auto center = [this](const QWidget* w) {
    const QPoint p = w->mapTo(this, w->rect().center());
    return QString::number(p.x()) + QLatin1Char(' ') + QString::number(p.y());
  };
  text += QStringLiteral("searching %1\n").arg(searching_ > 0 ? 1 : 0);
  text += QStringLiteral("stop-enabled %1\n").arg(StopBtn->isEnabled() ? 1 : 0);
  text += QStringLiteral("pattern-count %1\n").arg(Pattern().Count());
  text += QStringLiteral("tile-rows %1\n").arg(Tilegrid->RowCount() - 1);
  text += QStringLiteral("file %1\n").arg(FileName);
  text += QStringLiteral("home-page %1\n").arg(HomePageUrl().toString());
  text += QStringLiteral("window %1\n").arg(static_cast<qulonglong>(winId()));
  text += QStringLiteral("find %1\n").arg(center(GetNextBtn));
  text += QStringLiteral("stop %1\n").arg(center(StopBtn));
  QSaveFile file(testStatusFile_);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(text.toUtf8());
    file.commit();
  }
}

// ---------------------------------------------------------------------------
// Held patterns.

int TForm1::HeldPatternCount() const { return HeldPatterns->Count(); }

const tiling::TSavedfig& TForm1::HeldPattern(int index) const { return HeldPatterns->Pattern(index); }

void TForm1::ClearHeldPatterns() {
  selfSelecting_ = true;
  HeldPatterns->Clear();
  selfSelecting_ = false;
}

void TForm1::SaveBtnClick() {
  if (PatternHeld) {
    ShowMessage(QString::fromLatin1(kAlreadyHeldMessage));
    return;
  }
  // Labels go on from the highest; once the numbers run out, the least that no held
  // pattern bears.
  const int32_t number = HeldCount < std::numeric_limits<int32_t>::max() ? ++HeldCount : HeldPatterns->FreeNumber();
  HeldPatterns->Add(QStringLiteral("#") + QString::number(number), Pattern(), ReduceBox->isChecked());
  SelectHeldRow(HeldPatterns->Count() - 1);  // the pattern shown is the one just held
  // The window goes on showing its own copy of the pattern just held.
  ComputeAndStoreUnitSize();
  if (ReduceBox->isChecked()) {
    // Each placement lowers the count of the first row whose whole Id is the
    // placement's: a row whose Id is longer than a placement keeps is never found.
    tiling::UsageRule wholeIds;
    wholeIds.match = tiling::IdMatch::Whole;
    const std::vector<int> rows = tiling::PlacementRows(Pattern(), Table(), wholeIds);
    for (size_t i = 0; i < rows.size() && i < Pattern().Placements.size(); ++i) {
      const int found = rows[i];
      if (found == 0) {
        ShowMessage(QStringLiteral("System error: Tile with ID ") + Latin1(Pattern().Placements[i].Id) +
                    QStringLiteral(" not found "));
        continue;
      }
      const int64_t count = int64_t{tiling::StrToInt(Tilegrid->Cell(tiling::kColCount, found))} - 1;
      if (count < std::numeric_limits<int32_t>::min()) tiling::ThrowRangeError();
      Tilegrid->SetCell(tiling::kColCount, found, std::to_string(count));
    }
    PatternTilesTakenOut = true;
    // A message above let events run, and with them the grid's update of the new
    // counts, before the pattern's tiles counted as taken out.
    QueueUsageUpdate();
  }
  PatternHeld = true;
}

void TForm1::CheckDrawable(const tiling::TSavedfig& held, const QString& label) const {
  if (held.Placements.empty()) return;
  const int64_t unit = UnitSize();
  const int64_t cols = held.AreaW / unit;
  const int64_t rows = held.AreaH / unit;
  int64_t right = 0;
  int64_t bottom = 0;
  for (const tiling::TPlacedTile& p : held.Placements) {
    right = std::max(right, int64_t{p.Col} + p.W);
    bottom = std::max(bottom, int64_t{p.Row} + p.H);
  }
  // A pattern held with other tile sizes may need cells the area has not at this unit.
  if (right > cols || bottom > rows)
    throw tiling::Error(label.toStdString() + " cannot be drawn with the tile sizes of the table: its tiles reach " +
                        std::to_string(right) + " x " + std::to_string(bottom) + " cells, and at a grid unit of " +
                        std::to_string(unit) + " its area of " + std::to_string(held.AreaW) + " x " +
                        std::to_string(held.AreaH) + " is " + std::to_string(cols) + " x " + std::to_string(rows) +
                        " cells");
}

void TForm1::ShowHeld(int row) {
  if (row < 0 || row >= HeldPatterns->Count()) return;
  const tiling::TSavedfig& held = HeldPattern(row);
  // Worked out before anything changes: a pattern that cannot be drawn leaves the
  // window as it was.
  tiling::TDrawFrame frame = ViewFrame;
  tiling::ApplyViewScale(frame, held.AreaH, held.AreaW, UnitSize(), Panel1->width(), Panel1->height());
  CheckDrawable(held, HeldPatterns->Label(row));
  engine_->SetPattern(held);
  PatternTilesTakenOut = HeldPatterns->TilesTakenOut(row);
  Table().SetAreaHeight(held.AreaH);
  Table().SetAreaWidth(held.AreaW);
  SetExclusions(held.Exclusions);  // the parts left free when it was found
  UpdateUsage();
  ViewFrame = frame;
  Surface->repaint();
}

namespace {
int SelectedRow(const QListView* list) {
  const QModelIndex current = list->currentIndex();
  return current.isValid() && list->selectionModel()->isSelected(current) ? current.row() : -1;
}
}  // namespace

void TForm1::SaveFigListClick() { ShowHeld(SelectedRow(SaveFigList)); }

void TForm1::SelectHeldRow(int row) {
  selfSelecting_ = true;
  ScopeExit done([this] { selfSelecting_ = false; });
  if (row < 0 || row >= HeldPatterns->Count()) {
    SaveFigList->selectionModel()->clear();
    return;
  }
  SaveFigList->selectionModel()->setCurrentIndex(HeldPatterns->index(row), QItemSelectionModel::ClearAndSelect);
}

void TForm1::SaveFigListKeyPress(QChar key) {
  if (key.unicode() == 13) SaveFigListClick();
}

void TForm1::SaveFigListKeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Delete) return;
  const int p = SelectedRow(SaveFigList);
  if (HeldPatterns->Count() == 0 || p < 0) return;
  selfSelecting_ = true;
  ScopeExit done([this] { selfSelecting_ = false; });
  HeldPatterns->Remove(p);
  const int n = HeldPatterns->Count();
  if (n == 0) {
    SaveFigList->setCurrentIndex(QModelIndex());
    return;  // nothing selected: the window keeps the current pattern
  }
  SaveFigList->selectionModel()->setCurrentIndex(HeldPatterns->index(std::min(p, n - 1)),
                                                 QItemSelectionModel::ClearAndSelect);
  selfSelecting_ = false;
  SaveFigListClick();
}

// ---------------------------------------------------------------------------
// Options and the credit line.

void TForm1::SetMaxRunTime1Click() {
  MaxRunForm->UpDown1->SetPosition(MaxRunSecs / 60);
  MaxRunForm->UpDown2->SetPosition(MaxRunSecs % 60);
  ExecDialog(*MaxRunForm);  // however it was closed
  const int64_t secs = MaxRunForm->MinutesEdit->Value() * 60 + MaxRunForm->SecondsEdit->Value();
  if (secs < std::numeric_limits<int32_t>::min() || secs > std::numeric_limits<int32_t>::max())
    tiling::ThrowRangeError();
  MaxRunSecs = static_cast<int32_t>(secs);
}

void TForm1::StaticText1Click() {
  if (HomePage.isEmpty()) {
    ShowGuide();
    return;
  }
  const QUrl url = HomePageUrl();
  if (openUrl(url)) return;
  ShowMessage(QStringLiteral("The home page could not be opened: no web browser answered.\n%1\n"
                             "The user guide opens instead.")
                  .arg(url.toString()));
  ShowGuide();
}

void TForm1::ShowGuide() {
  if (!HelpForm) {
    HelpForm = new THelpForm(this);
    HelpForm->openExternal = [this](const QUrl& url) { return openUrl(url); };
    HelpForm->showMessage = [this](const QString& text) { ShowMessage(text); };
  }
  const QString file = GuideFile();
  const QString error = HelpForm->OpenGuide(file);
  if (!error.isEmpty()) {
    ShowMessage(
        QStringLiteral("The user guide could not be opened: %1\n%2").arg(error, QDir::toNativeSeparators(file)));
    return;
  }
  HelpForm->show();
  HelpForm->raise();
  HelpForm->activateWindow();
}

void TForm1::N1Click() { close(); }

}  // namespace tilearea
