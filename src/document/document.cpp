// SPDX-License-Identifier: MIT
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

std::vector<std::string> TileSetDocument::Open(const std::string& path, std::string_view shownName) {
  std::vector<std::string> notes;
  for (const InterruptedSave& save : CompleteInterruptedSaves(path)) notes.push_back(InterruptedSaveMessage(save));
  FileStamp stamp;
  TileFileContent content = LoadTileFile(path, shownName, &stamp);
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
  stamp_ = stamp;
  stampPath_ = fileName;
  return notes;
}

void TileSetDocument::Save(std::string_view shownName) {
  std::string content = Content();
  const FileStamp stamp = WriteFileReplacing(fileName, content, shownName);
  saved_ = std::make_shared<const std::string>(std::move(content));
  stamp_ = stamp;
  stampPath_ = fileName;
}

DiskChange TileSetDocument::ChangedOnDisk() const {
  if (fileName != stampPath_) return DiskChange::None;
  return ChangeSince(fileName, stamp_, kMaxTileFileBytes);
}

void TileSetDocument::SaveAs(const std::string& path, std::string_view shownName) {
  const std::string shown(shownName);  // it may show the old name
  fileName = path;
  Save(shown);
}

}  // namespace tiling
