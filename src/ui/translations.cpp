// SPDX-License-Identifier: MIT
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ui/shipped_file.h"

#ifndef TILEAREA_DATA_RELPATH
#define TILEAREA_DATA_RELPATH "../share/tilearea"
#endif

namespace tilearea {

namespace {

// A translator over bytes of its own: the program's folder is read byte for byte,
// whatever its name holds, and QTranslator keeps no copy of what it loads.
class BytesTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || bytes.empty()) return false;
    bytes_ = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return load(reinterpret_cast<const uchar*>(bytes_.constData()), static_cast<int>(bytes_.size()));
  }

 private:
  QByteArray bytes_;
};

// The names of the locale's languages to try, best first ("de_DE", "de" for
// "de-DE"), up to the first English one: the sources are English already.
std::vector<QString> Languages(const QLocale& locale) {
  std::vector<QString> names;
  for (QString language : locale.uiLanguages()) {
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (language == QLatin1String("C") || language == QLatin1String("en") || language.startsWith(QLatin1String("en_")))
      break;
    for (;;) {
      if (std::find(names.begin(), names.end(), language) == names.end()) names.push_back(language);
      const qsizetype cut = language.lastIndexOf(QLatin1Char('_'));
      if (cut <= 0) break;
      language.truncate(cut);
    }
  }
  return names;
}

}  // namespace

QString InstallTranslations(QCoreApplication& app, const QLocale& locale) {
  for (const QString& language : Languages(locale)) {
    auto* own = new BytesTranslator(&app);
    const std::string name = "translations/tilearea_" + language.toStdString() + ".qm";
    if (!own->LoadFile(ShippedFile(name, TILEAREA_DATA_RELPATH))) {
      delete own;
      continue;
    }
    // Qt's own texts (the buttons of message boxes, the file and print dialogs) in
    // the same language, when Qt's translations are installed.
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(qt);
    else
      delete qt;
    QCoreApplication::installTranslator(own);
    return language;
  }
  return {};
}

}  // namespace tilearea
