#include "document/document.h"

#include <algorithm>
#include <span>
#include <utility>

#include "files/files.h"

namespace tiling {

std::string TileSetDocument::Content() const {
  // The rows as they are, without a copy of the table.
  std::span<const PlainTileTable::Row> rows = table.Rows();
  if (!rows.empty()) rows = rows.subspan(1);  // the header row
  return FormatTileFile(table.AreaWidth(), table.AreaHeight(), rows, exclusions, held);
}

void TileSetDocument::Open(const std::string& path, std::string_view shownName) {
  TileFileContent content = LoadTileFile(path, shownName);
  int32_t count = heldCount;
  for (const THeldRecord& h : content.held) count = std::max(count, HeldLabelNumber(h.label).value_or(0));
  std::string name = path;
  // Read in full and judged: from here on nothing fails but for want of memory.
  table.ReplaceRows(std::move(content.rows));
  if (content.areaWidth) table.SetAreaWidth(*content.areaWidth);
  if (content.areaHeight) table.SetAreaHeight(*content.areaHeight);
  exclusions = std::move(content.exclusions);
  held = std::move(content.held);
  heldCount = count;
  fileName = std::move(name);
  MarkSaved();
}

void TileSetDocument::Save(std::string_view shownName) {
  std::string content = Content();
  WriteFileReplacing(fileName, content, shownName);
  saved_ = std::make_shared<const std::string>(std::move(content));
}

void TileSetDocument::SaveAs(const std::string& path, std::string_view shownName) {
  const std::string shown(shownName);  // it may show the old name
  fileName = path;
  Save(shown);
}

}  // namespace tiling
