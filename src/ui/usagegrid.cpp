#include "ui/usagegrid.h"

#include <QHeaderView>

namespace tilearea {

namespace {
// An Id as a header and in a tool tip: its first characters, enough to tell it.
QString ShownId(const std::string& id) {
  constexpr size_t kChars = 40;
  if (id.size() <= kChars) return QString::fromLatin1(id.data(), static_cast<qsizetype>(id.size()));
  return QString::fromLatin1(id.data(), static_cast<qsizetype>(kChars)) + QChar(0x2026);
}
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
  // Past the engine's 16 tile types (a table the search refuses) the rest share one
  // column: a column per row of a table of 100,000 would take minutes to lay out.
  const size_t shown = usage.rows.size() > kMaxTypeColumns ? kMaxTypeColumns - 1 : usage.rows.size();
  for (size_t i = 0; i < shown; ++i) {
    const tiling::TileUsage& u = usage.rows[i];
    const QString id = ShownId(u.id);
    columns.push_back({id, QString::number(u.used), u.countKnown ? QString::number(u.left) : QStringLiteral("?")});
    negative.push_back(u.countKnown && u.left < 0);
    const QString used = QString::number(u.used);
    if (!u.countKnown)
      tips.push_back(QStringLiteral("%1: %2 used; its count is not a number").arg(id, used));
    else if (usage.tilesTakenOut)
      tips.push_back(QStringLiteral("%1: %2 used, taken out of the count already; %3 left")
                         .arg(id, used, QString::number(u.left)));
    else
      tips.push_back(QStringLiteral("%1: %2 used, %3 of %4 left")
                         .arg(id, used, QString::number(u.left), QString::number(u.count)));
  }
  if (shown < usage.rows.size()) {
    int64_t used = 0;
    for (size_t i = shown; i < usage.rows.size(); ++i) used += usage.rows[i].used;
    const QString more = QString::number(usage.rows.size() - shown);
    columns.push_back({QStringLiteral("+") + more, QString::number(used), QString()});
    negative.push_back(false);
    tips.push_back(QStringLiteral("%1 more tile types, %2 tiles used").arg(more, QString::number(used)));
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
