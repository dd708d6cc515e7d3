// SPDX-License-Identifier: MIT
// The engine's view of the tile table and the two area values. The main window
// implements it over its controls; tests, benchmarks and tilefill use PlainTileTable.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tiling {

enum TileColumn : int { kColId = 0, kColHeight = 1, kColWidth = 2, kColCount = 3, kColColor = 4 };
inline constexpr int kTileColumns = 5;

class TileTable {
 public:
  virtual ~TileTable() = default;

  // Rows of the table, the header row 0 included; tile types are rows 1..RowCount()-1.
  virtual int RowCount() const = 0;
  // The text of a cell; col 0..4, row 0..RowCount()-1.
  virtual std::string Cell(int col, int row) const = 0;

  // The area edits' values in length units: their text read as a 32-bit integer,
  // 0 for text that does not read.
  virtual int64_t AreaHeight() const = 0;
  virtual int64_t AreaWidth() const = 0;
  // Writing a value puts its decimal text into the edit.
  virtual void SetAreaHeight(int64_t value) = 0;
  virtual void SetAreaWidth(int64_t value) = 0;
  // The up-downs of the area edits start at and step by the grid unit.
  virtual void SetHeightStep(int32_t unit) = 0;
  virtual void SetWidthStep(int32_t unit) = 0;

  // A number that changes whenever a cell, the row count or an area text changes
  // (writing a value that leaves the text as it was need not change it). Engines
  // may keep what they converted from the table until it changes.
  virtual uint64_t Revision() const = 0;
};

// A tile table held as plain values.
class PlainTileTable : public TileTable {
 public:
  using Row = std::array<std::string, kTileColumns>;

  PlainTileTable();  // the header row alone, area 1 x 1

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string Cell(int col, int row) const override;
  int64_t AreaHeight() const override;
  int64_t AreaWidth() const override;
  void SetAreaHeight(int64_t value) override;
  void SetAreaWidth(int64_t value) override;
  void SetHeightStep(int32_t unit) override { heightStep_ = unit; }
  void SetWidthStep(int32_t unit) override { widthStep_ = unit; }
  uint64_t Revision() const override { return revision_; }

  // Editing, for tests and tools.
  void SetCell(int col, int row, std::string text);
  void AddRow(Row row);  // at the end
  void RemoveRow(int row);
  void SetRowCount(int count);  // new rows are empty
  // The tile rows at once: the header row stays, `rows` follow it.
  void ReplaceRows(std::vector<Row> rows);
  // The tile rows moved out, in order; the header row stays.
  std::vector<Row> TakeRows();
  const std::vector<Row>& Rows() const { return rows_; }
  // Adds a tile row from numbers ("A", 1, 2, 3, "0000FF").
  void AddTile(const std::string& id, int64_t height, int64_t width, int64_t count,
               const std::string& color = "008080");
  // The area's texts as typed; Value reads them.
  void SetAreaHeightText(std::string text);
  void SetAreaWidthText(std::string text);
  const std::string& AreaHeightText() const { return heightText_; }
  const std::string& AreaWidthText() const { return widthText_; }
  int32_t HeightStep() const { return heightStep_; }
  int32_t WidthStep() const { return widthStep_; }

 private:
  std::vector<Row> rows_;
  std::string heightText_ = "1";
  std::string widthText_ = "1";
  int32_t heightStep_ = 1;
  int32_t widthStep_ = 1;
  uint64_t revision_ = 1;
};

}  // namespace tiling
