#include "ui/usagegrid.h"

#include <QHeaderView>

namespace tilearea {

namespace {
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

TUsageGrid::TUsageGrid(QWidget* parent) : QTableWidget(2, 0, parent) {
  setVerticalHeaderLabels({QStringLiteral("Used"), QStringLiteral("Left")});
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // All columns share the width, however many tile types there are: the grid is
  // small and must never need a scroll bar.
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setTextElideMode(Qt::ElideRight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setFixedHeight(kRowHeight + 1);
  setToolTip(QStringLiteral("Tiles the pattern shown uses, and what the counts would keep"));
}

void TUsageGrid::Show(const tiling::PatternUsage& usage) {
  std::vector<Column> columns;
  std::vector<bool> negative;
  std::vector<QString> tips;
  for (const tiling::TileUsage& u : usage.rows) {
    const QString id = Latin1(u.id);
    columns.push_back({id, QString::number(u.used), u.countKnown ? QString::number(u.left) : QStringLiteral("?")});
    negative.push_back(u.countKnown && u.left < 0);
    tips.push_back(u.countKnown
                       ? QStringLiteral("%1: %2 used, %3 of %4 left")
                             .arg(id, QString::number(u.used), QString::number(u.left), QString::number(u.count))
                       : QStringLiteral("%1: %2 used; its count is not a number").arg(id, QString::number(u.used)));
  }
  if (usage.unmatched > 0) {
    columns.push_back({QStringLiteral("other"), QString::number(usage.unmatched), QString()});
    negative.push_back(false);
    tips.push_back(QStringLiteral("%1 tiles whose Id is not in the table").arg(usage.unmatched));
  }
  if (columns == columns_) return;  // the search's progress shows the same often
  columns_ = std::move(columns);
  setColumnCount(static_cast<int>(columns_.size()));
  for (int c = 0; c < columnCount(); ++c) {
    const Column& col = columns_[static_cast<size_t>(c)];
    auto* header = new QTableWidgetItem(col.id);
    header->setToolTip(tips[static_cast<size_t>(c)]);
    setHorizontalHeaderItem(c, header);
    const QString cells[2] = {col.used, col.left};
    for (int r = 0; r < 2; ++r) {
      auto* item = new QTableWidgetItem(cells[r]);
      item->setTextAlignment(Qt::AlignCenter);
      item->setToolTip(tips[static_cast<size_t>(c)]);
      if (r == 1 && negative[static_cast<size_t>(c)]) item->setForeground(Qt::red);
      setItem(r, c, item);
    }
  }
}

}  // namespace tilearea
