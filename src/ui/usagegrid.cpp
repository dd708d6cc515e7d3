// SPDX-License-Identifier: MIT
#include "ui/usagegrid.h"

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "controls/cut_text.h"
#include "engine/cut_edges.h"

namespace tilearea {

namespace {
// An Id as a header and in a tool tip: its first characters, enough to tell it.
QString ShownId(const std::string& id) {
  constexpr size_t kChars = 40;
  if (id.size() <= kChars) return QString::fromLatin1(id.data(), static_cast<qsizetype>(id.size()));
  return QString::fromLatin1(id.data(), static_cast<qsizetype>(kChars)) + QChar(0x2026);
}
// Paints a cell from a picture of it, made by the styled delegate the first time a
// text is shown in a cell of that size: the counts repaint at the end of every search,
// and laying out their text each time costs more than the rest of the grid's paint.
// The picture is made on the view's background, so it holds the very pixels the
// delegate paints there; a cell selected, focused, hovered or with a background of
// its own is painted by the delegate itself.
class CellPictureDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                            : QPalette::Inactive;
    const QBrush base = opt.palette.brush(group, QPalette::Base);
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if ((opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver)) ||
        opt.backgroundBrush.style() != Qt::NoBrush || (opt.features & QStyleOptionViewItem::Alternate) ||
        base.style() != Qt::SolidPattern || opt.rect.isEmpty() || ratio != 1.0) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const QString key = opt.text + QChar(0) + QString::number(opt.palette.color(group, QPalette::Text).rgba()) +
                        QChar(0) + QString::number(base.color().rgba()) + QChar(0) + QString::number(opt.rect.width()) +
                        QLatin1Char('x') + QString::number(opt.rect.height()) + QChar(0) +
                        QString::number(static_cast<int>(group)) + QChar(0) +
                        QString::number(static_cast<int>(opt.displayAlignment));
    auto found = pictures_.constFind(key);
    if (found == pictures_.constEnd()) {
      if (pictures_.size() >= kMostPictures) pictures_.clear();
      QPixmap picture(opt.rect.size());
      picture.fill(base.color());
      {
        QPainter p(&picture);
        QStyleOptionViewItem at = option;
        at.rect.moveTopLeft(QPoint(0, 0));
        QStyledItemDelegate::paint(&p, at, index);
      }
      found = pictures_.insert(key, picture);
    }
    painter->drawPixmap(opt.rect.topLeft(), *found);
  }

  // After a change of font, palette or style the pictures are made afresh.
  void Forget() { pictures_.clear(); }

 private:
  static constexpr qsizetype kMostPictures = 256;
  mutable QHash<QString, QPixmap> pictures_;
};

}  // namespace

TUsageGrid::TUsageGrid(QWidget* parent) : QTableWidget(2, 0, parent) {
  setVerticalHeaderLabels({tr("Used"), tr("Left")});
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The columns share the width while their texts fit (FitToText).
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setTextElideMode(Qt::ElideRight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setFixedHeight(kRowHeight + 1);
  setToolTip(tr("Tiles the pattern shown uses, and what the counts would keep"));
  horizontalHeader()->viewport()->installEventFilter(this);
  setItemDelegate(new CellPictureDelegate(this));
}

void TUsageGrid::Show(const tiling::PatternUsage& usage) {
  std::vector<Column> columns;
  std::vector<bool> negative;
  std::vector<QString> tips;
  // Past the tile types a search takes (a table the search refuses) the rest share one
  // column: a column per row of a table of 100,000 would take minutes to lay out.
  const size_t shown = usage.rows.size() > kMaxTypeColumns ? kMaxTypeColumns - 1 : usage.rows.size();
  for (size_t i = 0; i < shown; ++i) {
    const tiling::TileUsage& u = usage.rows[i];
    const QString id = ShownId(u.id);
    // Cut at the edges, the tiles used are told as whole and cut.
    const QString shownUsed =
        usage.cut && u.cut > 0 ? QStringLiteral("%1+%2").arg(u.used - u.cut).arg(u.cut) : QString::number(u.used);
    columns.push_back({id, shownUsed, u.countKnown ? QString::number(u.left) : QStringLiteral("?")});
    negative.push_back(u.countKnown && u.left < 0);
    const QString used =
        usage.cut ? tr("%1 (%2 whole, %3 cut)")
                        .arg(QString::number(u.used), QString::number(u.used - u.cut), QString::number(u.cut))
                  : QString::number(u.used);
    // Red alone does not tell everyone that a count went below zero: the tip says it.
    const QString shortBy = u.countKnown && u.left < 0
                                ? tr(", %1 short: the count is below zero, more tiles laid than there are").arg(-u.left)
                                : QString();
    if (!u.countKnown)
      tips.push_back(tr("%1: %2 used; its count is not a number").arg(id, used));
    else if (usage.tilesTakenOut)
      tips.push_back(tr("%1: %2 used, taken out of the count already; %3 left").arg(id, used, QString::number(u.left)) +
                     shortBy);
    else
      tips.push_back(tr("%1: %2 used, %3 of %4 left").arg(id, used, QString::number(u.left), QString::number(u.count)) +
                     shortBy);
  }
  if (shown < usage.rows.size()) {
    int64_t used = 0;
    for (size_t i = shown; i < usage.rows.size(); ++i) used += usage.rows[i].used;
    const QString more = QString::number(usage.rows.size() - shown);
    columns.push_back({QStringLiteral("+") + more, QString::number(used), QString()});
    negative.push_back(false);
    tips.push_back(tr("%1 more tile types, %2 tiles used").arg(more, QString::number(used)));
  }
  if (usage.unmatched > 0) {
    columns.push_back({tr("other"), QString::number(usage.unmatched), QString()});
    negative.push_back(false);
    tips.push_back(tr("%1 tiles whose Id is not in the table").arg(usage.unmatched));
  }
  if (usage.cut) {
    const QString share = CutShareText(usage.waste, usage.tileArea);
    // The share in whole percent, which fits a column; the tool tip tells it closer.
    const int64_t percent = usage.tileArea > 0 ? (usage.waste * 100 + usage.tileArea / 2) / usage.tileArea : 0;
    columns.push_back(
        {tr("cut off"), tr("%1%", "a share in whole percent").arg(percent), QString::number(usage.waste)});
    negative.push_back(false);
    tips.push_back(tr("%1 cut tiles; %2 of the tiles' %3 is cut off (%4)")
                       .arg(QString::number(usage.cutTiles), QString::number(usage.waste),
                            QString::number(usage.tileArea), share));
  }
  if (columns == columns_ && tips == tips_) return;  // the search's progress shows the same often
  // Only what differs is set: a search's end changes the counts of a few cells, and
  // every item set repaints its cell (a header item its section) with the next paint.
  const bool sameIds =
      columns.size() == columns_.size() && std::equal(columns.begin(), columns.end(), columns_.begin(),
                                                      [](const Column& a, const Column& b) { return a.id == b.id; });
  if (!sameIds) {
    columns_.clear();
    tips_.clear();
    negative_.clear();
    setColumnCount(static_cast<int>(columns.size()));
  }
  for (size_t c = 0; c < columns.size(); ++c) {
    const int col = static_cast<int>(c);
    const bool fresh = c >= columns_.size();
    const Column& now = columns[c];
    if (fresh) {
      setHorizontalHeaderItem(col, new QTableWidgetItem(now.id));
      for (int r = 0; r < 2; ++r) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        setItem(r, col, item);
      }
    }
    const QString cells[2] = {now.used, now.left};
    const QString before[2] = {fresh ? QString() : columns_[c].used, fresh ? QString() : columns_[c].left};
    const bool tipChanged = fresh || tips_[c] != tips[c];
    for (int r = 0; r < 2; ++r) {
      QTableWidgetItem* it = item(r, col);
      if (fresh || cells[r] != before[r]) it->setText(cells[r]);
      if (tipChanged) it->setToolTip(tips[c]);
    }
    if (fresh || negative_[c] != negative[c]) {
      QTableWidgetItem* left = item(1, col);
      if (negative[c])
        left->setForeground(Qt::red);
      else
        left->setData(Qt::ForegroundRole, QVariant());
    }
  }
  columns_ = std::move(columns);
  tips_ = std::move(tips);
  negative_ = std::move(negative);
  QueueFit();
}

void TUsageGrid::QueueFit() { fit_.Queue(); }

void TUsageGrid::FitToText() {
  // At the designed font the designed sizes; a larger font takes what its text needs.
  const int rowHeight = std::max(kRowHeight, fontMetrics().height() + 2);
  const int headerHeight = std::max(kRowHeight + 1, horizontalHeader()->fontMetrics().height() + 3);
  if (verticalHeader()->defaultSectionSize() != rowHeight) verticalHeader()->setDefaultSectionSize(rowHeight);
  if (horizontalHeader()->height() != headerHeight) horizontalHeader()->setFixedHeight(headerHeight);
  const int available = width() - 2 * frameWidth() - verticalHeader()->sizeHint().width();
  const bool scrolls = FitColumns(*horizontalHeader(), NeededColumnWidths(*this), available) == ColumnFit::Scrolled;
  setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int bar = scrolls ? horizontalScrollBar()->sizeHint().height() : 0;
  const int wanted = std::max(kHeight, headerHeight + 2 * rowHeight + 2 * frameWidth()) + bar;
  if (wanted != wantedHeight_) {
    wantedHeight_ = wanted;
    emit wantedHeightChanged(wanted);
  }
}

void TUsageGrid::wheelEvent(QWheelEvent* event) {
  if (horizontalScrollBar()->maximum() > 0)
    QCoreApplication::sendEvent(horizontalScrollBar(), event);
  else
    QTableWidget::wheelEvent(event);
}

void TUsageGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  QueueFit();
}

bool TUsageGrid::eventFilter(QObject* watched, QEvent* event) {
  // A header's tool tip: the column's, kept here rather than in the header item,
  // whose every change would repaint the header.
  if (watched == horizontalHeader()->viewport() && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const int c = horizontalHeader()->logicalIndexAt(help->pos());
    if (c >= 0 && static_cast<size_t>(c) < tips_.size())
      QToolTip::showText(help->globalPos(), tips_[static_cast<size_t>(c)], horizontalHeader()->viewport());
    else
      QToolTip::hideText();
    return true;
  }
  return QTableWidget::eventFilter(watched, event);
}

void TUsageGrid::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
      event->type() == QEvent::StyleChange || event->type() == QEvent::LocaleChange ||
      event->type() == QEvent::LayoutDirectionChange)
    static_cast<CellPictureDelegate*>(itemDelegate())->Forget();
  QTableWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) QueueFit();
}

QString TUsageGrid::HeaderToolTip(int column) const {
  return column >= 0 && static_cast<size_t>(column) < tips_.size() ? tips_[static_cast<size_t>(column)] : QString();
}

}  // namespace tilearea
