// SPDX-License-Identifier: MIT
// TForm1's controls and their places: the designed layout with its anchors, the
// menus, the tab order, the area edits over the document, and what resizing and the
// check boxes do to the drawing.
#include <QAction>
#include <QFrame>
#include <QMenuBar>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTime>
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "controls/form_style.h"
#include "drawing/pattern_paint.h"
#include "engine/cut_edges.h"
#include "engine/fill_engine.h"
#include "ui/document_model.h"
#include "ui/error_text.h"
#include "ui/exclusiongrid.h"
#include "ui/mainwindow.h"
#include "ui/pattern_display.h"
#include "ui/search_controller.h"
#include "ui/usagegrid.h"
#include "ui/window_widgets.h"

namespace tilearea {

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

  GroupBox2 = new QGroupBox(tr("Tiles"), s);
  place(GroupBox2, "GroupBox2", {5, 0, 284, 171}, topLeft);
  Tilegrid = new TTileGrid(*document_, GroupBox2);
  place(Tilegrid, "Tilegrid", {8, 16, 265, 113}, all);
  AddBtn = new QPushButton(tr("Add"), GroupBox2);
  place(AddBtn, "AddBtn", {5, 145, 76, 18}, all);
  RemoveBtn = new QPushButton(tr("Remove"), GroupBox2);
  place(RemoveBtn, "RemoveBtn", {103, 145, 76, 18}, all);
  ChangeBtn = new QPushButton(tr("Change"), GroupBox2);
  place(ChangeBtn, "ChangeBtn", {200, 145, 76, 18}, all);

  GetNextBtn = new QPushButton(tr("Find pattern"), s);
  place(GetNextBtn, "GetNextBtn", {20, 219, 125, 26}, topLeft);
  StopBtn = new QPushButton(tr("Stop"), s);
  place(StopBtn, "StopBtn", {180, 220, 109, 26}, topLeft);
  StopBtn->setEnabled(false);
  SaveBtn = new QPushButton(tr("Hold this pattern"), s);
  place(SaveBtn, "SaveBtn", {20, 259, 269, 26}, topLeft);
  ReduceBox = new QCheckBox(tr("Reduce supply tile counts when patterns are held"), s);
  place(ReduceBox, "ReduceBox", {16, 296, 273, 17}, topLeft);
  SaveFigList = new QListView(s);
  SaveFigList->setModel(document_->HeldRows());
  // Its lower part is the "Not to be tiled" group's (BuildExclusionControls).
  place(SaveFigList, "SaveFigList", {22, 324, 236, 106}, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
  SaveFigList->setToolTip(tr("Click to display, Del to remove"));
  SaveFigList->setSelectionMode(QAbstractItemView::SingleSelection);
  SaveFigList->setUniformItemSizes(true);
  SaveFigList->installEventFilter(this);

  Panel1 = new QLabel(tr("Click \"Find Pattern\" button"), s);
  place(Panel1, "Panel1", {305, 7, 433, 442}, all);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setAlignment(Qt::AlignCenter);
  HLabel = new QLabel(tr("Height"), s);
  place(HLabel, "HLabel", {751, 28, 31, 13}, Qt::TopEdge | Qt::RightEdge);
  Edit1 = new QLineEdit(QStringLiteral("1"), s);
  place(Edit1, "Edit1", {744, 56, 33, 21}, Qt::TopEdge | Qt::RightEdge);
  AreaHUD = new TUpDown(s);
  place(AreaHUD, "AreaHUD", {776, 55, 18, 26}, Qt::TopEdge | Qt::RightEdge);
  AreaHUD->SetPosition(1);

  SizeBox = new QCheckBox(tr("Show  tile Ids "), s);
  place(SizeBox, "SizeBox", {272, 456, 97, 17}, Qt::LeftEdge | Qt::BottomEdge);
  TickBox = new QCheckBox(tr("Show tick marks"), s);
  place(TickBox, "TickBox", {272, 476, 97, 17}, Qt::LeftEdge | Qt::BottomEdge);
  ColorBox = new QCheckBox(tr("Show colors"), s);
  place(ColorBox, "ColorBox", {272, 496, 97, 17}, Qt::LeftEdge | Qt::BottomEdge);
  ColorBox->setChecked(true);

  auto* panel2 = new QFrame(s);
  panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel2 = panel2;
  place(Panel2, "Panel2", {424, 464, 121, 41}, topLeft);
  Label1 = new QLabel(tr("Width"), Panel2);
  place(Label1, "Label1", {13, 12, 28, 13}, topLeft);
  Edit2 = new QLineEdit(QStringLiteral("1"), Panel2);
  place(Edit2, "Edit2", {48, 8, 29, 21}, topLeft);
  AreaWUD = new TUpDown(Panel2);
  place(AreaWUD, "AreaWUD", {81, 5, 18, 26}, topLeft);
  AreaWUD->SetPosition(1);

  StaticText1 = new TStaticText(tr("Tile an area  \u2014  home page and user guide"), s);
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
  // Every menu and every item has its mnemonic (Alt+F, then O...), none twice in one
  // menu; the items' keys show beside them.
  File1 = MainMenu1->addMenu(tr("&File"));
  File1->setObjectName(QStringLiteral("File1"));
  New1 = item(File1, "New1", tr("&New"), &TForm1::New1Click);
  OpenTileSet1 = item(File1, "OpenTileSet1", tr("&Open Tile Set"), &TForm1::OpenTileSet1Click);
  Save1 = item(File1, "Save1", tr("&Save "), &TForm1::Save1Click);
  SaveAs1 = item(File1, "SaveAs1", tr("Save &As..."), &TForm1::SaveAs1Click);
  ExportPattern1 = item(File1, "ExportPattern1", tr("&Export Pattern..."), &TForm1::ExportPattern1Click);
  ExportSize1 = item(File1, "ExportSize1", tr("Export Picture Si&ze..."), &TForm1::ExportSize1Click);
  PrintPreview1 = item(File1, "PrintPreview1", tr("Print Pre&view"), &TForm1::PrintPreview1Click);
  PrintSavedPages1 = item(File1, "PrintSavedPages1", tr("&Print Saved Page(s)..."), &TForm1::PrintSavedPages1Click);
  N2 = File1->addSeparator();
  N2->setObjectName(QStringLiteral("N2"));
  N1 = item(File1, "N1", tr("E&xit"), &TForm1::N1Click);
  // The desktop's keys for these commands; a platform without a binding for one
  // (Save As and Quit have none on some) gets the common one.
  auto keys = [](QAction* a, QKeySequence::StandardKey key, const QKeySequence& common) {
    const QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    a->setShortcuts(bound.isEmpty() ? QList<QKeySequence>{common} : bound);
  };
  keys(New1, QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N));
  keys(OpenTileSet1, QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
  keys(Save1, QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
  keys(SaveAs1, QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  keys(PrintSavedPages1, QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P));
  keys(N1, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
  PrintPreview1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  ExportPattern1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  EditMenu1 = MainMenu1->addMenu(tr("&Edit"));
  EditMenu1->setObjectName(QStringLiteral("EditMenu1"));
  Undo1 = item(EditMenu1, "Undo1", tr("&Undo"), &TForm1::Undo1Click);
  Redo1 = item(EditMenu1, "Redo1", tr("&Redo"), &TForm1::Redo1Click);
  // Ctrl+Z and Ctrl+Shift+Z, with whatever else the desktop binds to them.
  for (const auto& [a, key, common] :
       {std::tuple{Undo1, QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        std::tuple{Redo1, QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}}) {
    QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    bound.removeAll(common);
    bound.prepend(common);
    a->setShortcuts(bound);
  }
  BuildEditMenu();
  Oprtions1 = MainMenu1->addMenu(tr("&Options"));
  Oprtions1->setObjectName(QStringLiteral("Oprtions1"));
  SetMaxRunTime1 = item(Oprtions1, "SetMaxRunTime1", tr("Set &Max Run Time..."), &TForm1::SetMaxRunTime1Click);
  PrintOptions1 = item(Oprtions1, "PrintOptions1", tr("Print Page &Layout..."), &TForm1::PrintOptions1Click);
  BuildOptionsMenu();
  BuildHelpMenu();

  // F10 opens the menu bar at its first menu, as on the desktops; the menus' own
  // keys move on from there.
  MenuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  MenuKey->setObjectName(QStringLiteral("MenuKey"));
  connect(MenuKey, &QShortcut::activated, this, [this] {
    const QList<QAction*> menus = MainMenu1->actions();
    if (!menus.isEmpty()) MainMenu1->setActiveAction(menus.first());
  });
  // Escape during a search stops it, as "Stop" does; it is taken only while "Stop"
  // can be pressed, so that the controls have it otherwise.
  StopKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  StopKey->setObjectName(QStringLiteral("StopKey"));
  StopKey->setEnabled(false);
  connect(StopKey, &QShortcut::activated, this, [this] {
    if (StopBtn->isEnabled()) Guard([this] { StopBtnClick(); });
  });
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
  AreaHeightEdit->installEventFilter(this);
  AreaWidthEdit->installEventFilter(this);
  // Enter on a focused button presses it, as Space does (in a dialog Qt does so of
  // itself; the main window's buttons are told to).
  for (QPushButton* button : Surface->findChildren<QPushButton*>()) button->setAutoDefault(true);
  search_->Seed(static_cast<uint64_t>(QTime::currentTime().msecsSinceStartOfDay()));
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
  // The credit line as high as its font needs, growing up from the bottom; what
  // keeps to the bottom above it moves up as far.
  const int credit = std::max(0, StaticText1->fontMetrics().height() + 2 - 24);
  StaticText1->setGeometry(0, Surface->height() - 24 - credit, Surface->width(), 24 + credit);
  const int columnHeight = FitLeftColumn(dh - credit) + credit;
  FitDisplayBoxes(dh - credit);
  FitHeightControls();
  // The window keeps room for the whole left column, and for the drawing beside it
  // where the column is wider than designed.
  const int columnRight = std::max(GroupBox2->geometry().right(), GroupBox3 ? GroupBox3->geometry().right() : 0) + 1;
  const QSize least(kMinClientWidth + std::max(0, columnRight + 16 - 305), std::max(kMinClientHeight, columnHeight));
  if (Surface->minimumSize() != least) Surface->setMinimumSize(least);
}

namespace {
// A button's size for its caption at its font and style, at least `design`: the
// caption with 4 pixels on each side inside the style's contents rectangle.
QSize ButtonSize(const QPushButton& button, QSize design) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  option.rect = QRect(0, 0, 100, 100);
  const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
  return design.expandedTo({text.width() + 8 + 100 - contents.width(), text.height() + 100 - contents.height()});
}

// A check box's height for its caption (of one line or more) and its indicator, at
// least `design`.
int CheckBoxHeight(const QCheckBox& box, int design) {
  const int indicator = box.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &box);
  return std::max({design, indicator, box.fontMetrics().size(Qt::TextShowMnemonic, box.text()).height()});
}

// Breaks a check box's caption into lines no wider than the box's `width` leaves
// for it, at word boundaries; one line where it fits.
QString WrappedCaption(const QCheckBox& box, const QString& caption, int width) {
  const QFontMetrics metrics = box.fontMetrics();
  const int room = width - (box.sizeHint().width() - metrics.size(Qt::TextShowMnemonic, box.text()).width());
  QString text, line;
  for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
      text += line + QLatin1Char('\n');
      line = word;
    } else {
      line = longer;
    }
  }
  return metrics.horizontalAdvance(caption) <= room ? caption : text + line;
}

// Places buttons side by side at `top`, each its designed width or its caption's:
// at their designed left edges where they fit, else closer (4 pixels apart at the
// least) so that the last ends by `right` where it can. Returns the right edge of
// the last.
int PlaceRow(std::initializer_list<std::pair<QPushButton*, QRect>> row, int top, int height, int right) {
  std::vector<QRect> places;
  for (const auto& [button, design] : row) {
    QRect r(design.left(), top, ButtonSize(*button, design.size()).width(), height);
    if (!places.empty()) r.moveLeft(std::max(r.left(), places.back().right() + 1 + 4));
    places.push_back(r);
  }
  // Pulled back from the right, each no further than the ones before it packed 4
  // pixels apart from the first's designed place leave room for.
  std::vector<int> least(places.size(), places.front().left());
  for (size_t i = 1; i < places.size(); ++i) least[i] = least[i - 1] + places[i - 1].width() + 4;
  int limit = right;
  for (size_t i = places.size(); i-- > 0;) {
    QRect& r = places[i];
    if (r.right() + 1 > limit) r.moveLeft(std::max(limit - r.width(), least[i]));
    limit = r.left() - 4;
  }
  size_t i = 0;
  for (const auto& entry : row) entry.first->setGeometry(places[i++]);
  return places.back().right() + 1;
}

int RowHeight(std::initializer_list<QPushButton*> row, int design) {
  int height = design;
  for (QPushButton* b : row) height = std::max(height, ButtonSize(*b, {0, design}).height());
  return height;
}

// Where a group box's contents start: the designed top, or under its title where
// the title reaches lower.
int GroupContentsTop(const QGroupBox& group, int design) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.lineWidth = 1;
  option.textAlignment = group.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (group.isFlat()) option.features |= QStyleOptionFrame::Flat;
  const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
  return std::max(design, label.bottom() + 1);
}
}  // namespace

int TForm1::FitLeftColumn(int dh) {
  if (!UsageGrid || !GroupBox3 || !ExcludeGrid) return kMinClientHeight;
  // The tiles' group: its table under the title, the buttons under the table.
  const int tilesTop = GroupContentsTop(*GroupBox2, 16);
  Tilegrid->move(8, tilesTop);
  const int tileButtons = RowHeight({AddBtn, RemoveBtn, ChangeBtn}, 18);
  const int tilesRight =
      PlaceRow({{AddBtn, {5, 145, 76, 18}}, {RemoveBtn, {103, 145, 76, 18}}, {ChangeBtn, {200, 145, 76, 18}}},
               145 + tilesTop - 16, tileButtons, 284 - 8);
  GroupBox2->setGeometry(5, 0, std::max(284, tilesRight + 8), 171 + tilesTop - 16 + tileButtons - 18);
  int shift = GroupBox2->height() - 171;
  // The usage grid as high as it asks to be (a larger font, the scroll bar of many
  // tile types).
  UsageGrid->setGeometry(kUsageGridPlace.translated(0, shift).adjusted(
      0, 0, 0, std::max(0, UsageGrid->WantedHeight() - kUsageGridPlace.height())));
  shift += UsageGrid->height() - kUsageGridPlace.height();
  const int findButtons = RowHeight({GetNextBtn, StopBtn}, 26);
  PlaceRow({{GetNextBtn, {20, 219, 125, 26}}, {StopBtn, {180, 219, 109, 26}}}, 219 + shift, findButtons, 289);
  StopBtn->move(StopBtn->x(), StopBtn->y() + 1);  // designed a pixel lower
  shift += findButtons - 26;
  SaveBtn->setGeometry(20, 259 + shift, 269, RowHeight({SaveBtn}, 26));
  shift += SaveBtn->height() - 26;
  // The reduce box's caption in as many lines as the column's width needs.
  const QString caption = ReduceBox->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString wrapped = WrappedCaption(*ReduceBox, caption, 273);
  if (ReduceBox->text() != wrapped) ReduceBox->setText(wrapped);
  ReduceBox->setGeometry(16, 296 + shift, std::max(273, ReduceBox->sizeHint().width()), CheckBoxHeight(*ReduceBox, 17));
  shift += ReduceBox->height() - 17;

  // The parts not to be tiled: their table under the title, the buttons under it.
  const int partsTop = GroupContentsTop(*GroupBox3, 16);
  ExcludeGrid->move(8, partsTop);
  const int partButtons = RowHeight({ExcludeAddBtn, ExcludeRemoveBtn, ExcludeChangeBtn}, 18);
  const int partsRight = PlaceRow(
      {{ExcludeAddBtn, {5, 84, 76, 18}}, {ExcludeRemoveBtn, {93, 84, 76, 18}}, {ExcludeChangeBtn, {181, 84, 76, 18}}},
      84 + partsTop - 16, partButtons, 262 - 5);
  const int partsGrowth = partsTop - 16 + partButtons - 18;
  GroupBox3->setGeometry(5, 434 + dh - partsGrowth, std::max(262, partsRight + 5), 108 + partsGrowth);
  // The held list from under the reduce box down to the group.
  const int listTop = 324 + shift;
  SaveFigList->setGeometry(22, listTop, 236, std::max(0, GroupBox3->y() - 4 - listTop));
  // At the least client height, the list keeps its height there at the designed font.
  return kMinClientHeight + shift + partsGrowth;
}

void TForm1::FitDisplayBoxes(int dh) {
  const int height =
      std::max({CheckBoxHeight(*SizeBox, 17), CheckBoxHeight(*TickBox, 17), CheckBoxHeight(*ColorBox, 17)});
  const int pitch = std::max(20, height + 3);
  const int left = GroupBox3 ? std::max(272, GroupBox3->geometry().right() + 6) : 272;
  int top = 513 + dh - height;
  for (QCheckBox* box : {ColorBox, TickBox, SizeBox}) {
    box->setGeometry(left, top, std::max(97, box->sizeHint().width()), height);
    top -= pitch;
  }
}

namespace {
// Digits an area edit shows whole at any font, as many as the designed ones hold at
// the designed font.
const QString kAreaEditSample = QStringLiteral("000");

// An area edit's size for kAreaEditSample at its font and style, at least `design`.
QSize AreaEditSize(const QLineEdit& edit, QSize design) {
  const QFontMetrics metrics = edit.fontMetrics();
  // The edit's least size is one widest character with the frame, the style's
  // padding and the text margins; the text has two pixels more on each side.
  const QSize least = edit.minimumSizeHint();
  const int margins = least.width() - metrics.maxWidth() + 2 * 2;
  return {std::max(design.width(), metrics.horizontalAdvance(kAreaEditSample) + margins),
          std::max(design.height(), least.height())};
}

// A label's size for its text, at least `design`.
QSize LabelSize(const QLabel& label, QSize design) { return design.expandedTo(label.sizeHint()); }
}  // namespace

void TForm1::FitHeightControls() {
  if (!AreaHeightEdit || !HLabel || !AreaHUD) return;
  // The up-down keeps its anchored place; the edit grows to the left of it, and the
  // label stays over them, inside the window.
  const QRect ud = AreaHUD->geometry();
  const QSize edit = AreaEditSize(*AreaHeightEdit, {33, 21});
  AreaHeightEdit->setGeometry(ud.x() + 1 - edit.width(), AreaHeightEdit->y(), edit.width(), edit.height());
  AreaHUD->resize(ud.width(), std::max(26, edit.height() + 5));
  // The label keeps its anchored place, moved left where it would leave the window
  // and up where it would reach the edit or the up-down.
  const QSize label = LabelSize(*HLabel, {31, 13});
  HLabel->setGeometry(std::min(HLabel->x(), ud.x() + ud.width() - label.width()),
                      std::max(0, std::min(HLabel->y(), std::min(AreaHeightEdit->y(), ud.y()) - label.height())),
                      label.width(), label.height());
}

void TForm1::FitWidthPanel() {
  if (!AreaWidthEdit || !Label1 || !AreaWUD || !Panel2) return;
  // As designed: the label, the edit after it (5 pixels at the least) and the
  // up-down 4 after that, the label centred on the edit, the up-down 3 pixels above
  // it; the panel round them with the designed margins.
  const QSize label = LabelSize(*Label1, {28, 13});
  const QSize edit = AreaEditSize(*AreaWidthEdit, {29, 21});
  const int editX = std::max(48, 13 + label.width() + 5);
  AreaWidthEdit->setGeometry(editX, 8, edit.width(), edit.height());
  Label1->setGeometry(13, 8 + (edit.height() - label.height()) / 2, label.width(), label.height());
  const int udX = editX + edit.width() + 4;
  AreaWUD->setGeometry(udX, 5, AreaWUD->width(), std::max(26, edit.height() + 5));
  Panel2->resize(std::max(121, udX + AreaWUD->width() + 22),
                 std::max({41, 8 + edit.height() + 12, AreaWUD->geometry().bottom() + 1 + 10}));
}

void TForm1::FollowDocument() {
  // The edits show the document's area texts, and what is typed into them (or the
  // up-downs write) is the document's at once.
  connect(AreaHeightEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { Guard([this, &text] { document_->SetAreaHeightText(text.toStdString()); }); });
  connect(AreaWidthEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { Guard([this, &text] { document_->SetAreaWidthText(text.toStdString()); }); });
  auto show = [this] {
    const QString height = QString::fromStdString(document_->Table().AreaHeightText());
    const QString width = QString::fromStdString(document_->Table().AreaWidthText());
    if (AreaHeightEdit->text() != height) AreaHeightEdit->setText(height);
    if (AreaWidthEdit->text() != width) AreaWidthEdit->setText(width);
  };
  connect(document_, &TDocumentModel::areaChanged, this, show);
  show();
  // The title follows the file name and whether there is something to save.
  connect(document_, &TDocumentModel::changed, this, [this] { UpdateTitle(); });
  connect(document_, &TDocumentModel::savedStateChanged, this, [this] { UpdateTitle(); });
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
  FitWidthPanel();
  // The drawing keeps its designed 16 pixels right of the left column's groups,
  // which a large font may widen.
  const int left =
      std::max({305, GroupBox2->geometry().right() + 1 + 16, GroupBox3 ? GroupBox3->geometry().right() + 1 + 16 : 0});
  Panel1->setGeometry(left, Panel1->y(), std::max(0, AreaHeightEdit->x() - left - 10),
                      std::max(0, SizeBox->y() - Panel1->y() - 10));
  if (ViewFrame.Left != left && !Panel1->isVisible()) ViewFrame.Left = left;
  // Centred under the drawing, and clear of the check boxes beside it.
  const int boxes = std::max({SizeBox->geometry().right(), TickBox->geometry().right(), ColorBox->geometry().right()});
  Panel2->move(std::max((Panel1->width() - Panel2->width()) / 2 + Panel1->x(), boxes + 1 + 10),
               Panel1->y() + Panel1->height() + 10);
  RescaleView();
}

void TForm1::RescaleView() {
  // Before a tile set is there (at start, or with every row removed) there is no unit
  // and so no scale to work out; the drawing keeps its scale.
  if (Tilegrid->RowCount() <= 1) return;
  ComputeAndStoreUnitSize();
  // A pattern cut at the edges is drawn with the cells of its grid.
  const tiling::ScaledArea drawn =
      tiling::AreaAsDrawn(Pattern().Cut.Mode, Table().AreaHeight(), Table().AreaWidth(), UnitSize());
  tiling::ApplyViewScale(ViewFrame, drawn.height, drawn.width, UnitSize(), Panel1->width(), Panel1->height());
  Surface->repaint();
}

void TForm1::CheckBoxClick() { Surface->repaint(); }

// Only what the drawing paints, now and before: the repaints at dead ends and at the
// end of a search leave the controls alone.
void TForm1::RepaintDrawing() { Drawing->RepaintView(); }

DrawOptions TForm1::Options() const { return DrawOptions{ColorBox->isChecked(), SizeBox->isChecked()}; }

void TForm1::N1Click() { close(); }

}  // namespace tilearea
