// SPDX-License-Identifier: MIT
#include "ui/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <exception>
#include <string>

#include "drawing/savefile.h"
#include "engine/errors.h"
#include "files/files.h"

namespace tilearea {

namespace {

// Keeps each setting on one line, since FromBytes splits the text at line ends. The backslash is
// doubled so that Unescape can tell a typed backslash and "n" from an escaped line end. "=" passes
// through as it is.
QString Escape(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (QChar ch : value) {
    if (ch == QLatin1Char('\\'))
      out += QStringLiteral("\\\\");
    else if (ch == QLatin1Char('\n'))
      out += QStringLiteral("\\n");
    else if (ch == QLatin1Char('\r'))
      out += QStringLiteral("\\r");
    else if (ch == QChar(0))
      out += QStringLiteral("\\0");
    else
      out += ch;
  }
  return out;
}

// False for a backslash that starts no escape.
bool Unescape(QStringView text, QString& out) {
  out.clear();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\\')) {
      out += text[i];
      continue;
    }
    // Steps onto the escape's second character, so the second half of "\\\\" is not taken for the
    // start of another escape. A backslash that ends the text has no second half and fails.
    if (++i == text.size()) return false;
    switch (text[i].unicode()) {
      case '\\':
        out += QLatin1Char('\\');
        break;
      case 'n':
        out += QLatin1Char('\n');
        break;
      case 'r':
        out += QLatin1Char('\r');
        break;
      case '0':
        out += QChar(0);
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

TSettings TSettings::FromBytes(const QByteArray& bytes) {
  // Stateless makes a UTF-8 sequence cut short at the end an error rather than a state held for a
  // next call. The error is known only once the text has been converted.
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decode(bytes);
  if (decode.hasError()) return {};
  TSettings settings;
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    // Bytes ends every line with a line end, so the split gives an empty last piece.
    if (line.isEmpty()) continue;
    // The first "=" parts key from value: "a=b=c" gives "a" and "b=c". Base64 padding in a value
    // therefore survives.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0) return {};
    QString key, value;
    if (!Unescape(line.left(eq), key) || !Unescape(line.mid(eq + 1), value)) return {};
    // The last line of a repeated key wins.
    settings.values_[key] = value;
  }
  return settings;
}

TSettings TSettings::Read(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return {};
  std::string bytes;
  try {
    if (!tiling::ReadRegularFile(QFile::encodeName(path).toStdString(), static_cast<size_t>(kMaxBytes), ShownPath(path),
                                 bytes))
      return {};
  } catch (const std::exception&) {
    return {};  // unreadable: the settings of a first start
  }
  return FromBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QByteArray TSettings::Bytes() const {
  QString text;
  for (const auto& [key, value] : values_) {
    // A key never holds "=": the program's keys are plain words.
    text += Escape(key) + QLatin1Char('=') + Escape(value) + QLatin1Char('\n');
  }
  return text.toUtf8();
}

void TSettings::Write(const QString& path) const {
  const QString folder = QFileInfo(path).absolutePath();
  // mkpath also succeeds when the folder is there already.
  if (!QDir().mkpath(folder)) throw tiling::Error(tiling::QuotedMessage(ShownPath(folder), " cannot be made"));
  const QByteArray bytes = Bytes();
  WriteFileReplacing(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::optional<QString> TSettings::Text(const QString& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<int64_t> TSettings::Integer(const QString& key, int64_t min, int64_t max) const {
  const std::optional<QString> text = Text(key);
  if (!text) return std::nullopt;
  bool ok = false;
  const qlonglong value = text->toLongLong(&ok, 10);
  // Writing the number back must give the same text, so only one spelling is taken: "007" parses
  // as 7, which is written "7", and is refused. Both bounds are allowed.
  if (!ok || value < min || value > max || QString::number(value) != *text) return std::nullopt;
  return value;
}

std::optional<bool> TSettings::Flag(const QString& key) const {
  const std::optional<QString> text = Text(key);
  // A missing key equals neither text and falls through to none, as does a value such as "true".
  if (text == QStringLiteral("1")) return true;
  if (text == QStringLiteral("0")) return false;
  return std::nullopt;
}

QByteArray TSettings::Data(const QString& key) const {
  const std::optional<QString> text = Text(key);
  if (!text) return {};
  // Without the abort option, characters outside the base64 alphabet would be skipped and a
  // damaged value would decode to wrong bytes.
  const auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  return decoded ? *decoded : QByteArray();
}

}  // namespace tilearea
