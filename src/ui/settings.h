// SPDX-License-Identifier: MIT
// The program's remembered settings: a small text file of "key=value" lines (UTF-8,
// one line per key, in key order), read whole at start and written whole at the end.
// It is written as every file of the program is (WriteFileReplacing): a save that
// fails leaves the old file as it was. A file that is missing, cannot be read, or
// is damaged (a line that is not "key=value", a bad escape, text that is not UTF-8)
// gives no values at all, so the program starts as on a fresh machine; each value is
// also checked where it is used.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

namespace tilearea {

class TSettings {
 public:
  // The largest settings file read; anything larger is not ours.
  static constexpr int64_t kMaxBytes = 1 << 20;

  // The values of the file at `path`; none when it is missing or damaged.
  static TSettings Read(const QString& path);
  // The values read from a file's bytes; none when they are damaged.
  static TSettings FromBytes(const QByteArray& bytes);
  // The bytes of the file: a backslash, a line end and a NUL in a value are written
  // as \\, \n, \r and \0.
  QByteArray Bytes() const;
  // Writes the file, creating its folder; raises tiling::Error on failure.
  void Write(const QString& path) const;

  bool Empty() const { return values_.empty(); }
  std::optional<QString> Text(const QString& key) const;
  // An integer within [min, max], written in decimal; none for anything else.
  std::optional<int64_t> Integer(const QString& key, int64_t min, int64_t max) const;
  // "1" or "0".
  std::optional<bool> Flag(const QString& key) const;
  QByteArray Data(const QString& key) const;  // base64; empty when missing or bad

  void SetText(const QString& key, const QString& value) { values_[key] = value; }
  void SetInteger(const QString& key, int64_t value) { values_[key] = QString::number(value); }
  void SetFlag(const QString& key, bool value) { values_[key] = value ? QStringLiteral("1") : QStringLiteral("0"); }
  void SetData(const QString& key, const QByteArray& value) { values_[key] = QString::fromLatin1(value.toBase64()); }

  bool operator==(const TSettings&) const = default;

 private:
  std::map<QString, QString> values_;
};

}  // namespace tilearea
