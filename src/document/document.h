// SPDX-License-Identifier: MIT
// The tile-set document: what a ".til" file holds (the tile rows, the area, the parts
// not to be tiled, the held patterns with their labels) together with what the
// program keeps beside it (the number the next held pattern is labelled after, the
// file name, whether anything changed since the last Open or Save). Open and Save go
// through the format (document/format.h) and the safe file layer. Plain C++, no Qt:
// the main window and tilefill both open and save through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/format.h"
#include "engine/model.h"
#include "engine/tiletable.h"
#include "files/files.h"

namespace tiling {

class TileSetDocument {
 public:
  // The tile rows below the header row, and the area's two texts (Save writes the
  // value each reads as, 0 for text that does not read). A new document has no rows
  // and an area of 1 x 1.
  PlainTileTable table;
  // The parts not to be tiled, in order.
  std::vector<TExclusion> exclusions;
  // The held patterns, in the order they were held.
  std::vector<THeldRecord> held;
  // The number the last pattern was held under: labels go on from here. Open raises
  // it to the highest label it reads; nothing lowers it.
  int32_t heldCount = 0;
  // Where Save writes: empty until an Open or a Save As.
  std::string fileName;

  // The bytes Save writes now (FormatTileFile of the table, the exclusions and the
  // held patterns).
  std::string Content() const;
  // Whether Content() differs from what the last Open, Save or MarkSaved left. A new
  // document counts as saved empty: any row, exclusion or held pattern, or another
  // area, is a change.
  bool Modified() const { return Content() != *saved_; }
  // The content as it is now is the saved one (nothing to save).
  void MarkSaved() { saved_ = std::make_shared<const std::string>(Content()); }

  // Reads the tile file at `path` in full (LoadTileFile, messages naming the file as
  // `shownName`) and only then takes it in: its rows replace the table's, its
  // "TABLESIZE" sets the area (a file without one leaves the area as it is), its
  // exclusions and held patterns replace the document's (a file without them leaves
  // none), heldCount goes on after the highest label read if that is higher, and
  // fileName becomes `path`; the document is then saved as it stands. A failure
  // raises tiling::Error and changes nothing, fileName included.
  // A save of that file that a kill cut short is finished first
  // (CompleteInterruptedSaves); what that did is returned, a message each.
  std::vector<std::string> Open(const std::string& path, std::string_view shownName);
  std::vector<std::string> Open(const std::string& path) { return Open(path, path); }

  // Writes Content() to fileName, replacing the file only once every byte is on disk
  // (WriteFileReplacing); the document is then saved as it stands. A failure raises
  // tiling::Error ("Invalid filename" without a file name) and leaves the file and
  // Modified() as they were.
  void Save(std::string_view shownName);
  void Save() { Save(fileName); }

  // Whether the file at fileName is still what the last Open or Save of that name
  // left there; None when neither happened.
  DiskChange ChangedOnDisk() const;
  // fileName becomes `path`, then Save. The new name stays when the write fails.
  void SaveAs(const std::string& path, std::string_view shownName);
  void SaveAs(const std::string& path) { SaveAs(path, path); }

 private:
  // Copies of a document share what was saved, which they never change.
  std::shared_ptr<const std::string> saved_ = std::make_shared<const std::string>(FormatTileFile(PlainTileTable{}));
  // The file as the last Open or Save left it, and its name then.
  FileStamp stamp_;
  std::string stampPath_;
};

}  // namespace tiling
