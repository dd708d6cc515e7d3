// SPDX-License-Identifier: MIT
// The windows' language: the program's translation for the system's locale (LANG,
// LC_ALL, LC_MESSAGES and LANGUAGE as Qt's QLocale::system() reads them) and Qt's own
// for its dialogs and buttons in the same language; English, the sources' own, when
// the program has no translation for the locale.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace tilearea {

// Installs on `app` the translations for `locale`: the program's from
// translations/tilearea_<language>.qm beside the program or installed, and Qt's
// qtbase_<language>.qm where Qt's translations are installed. Returns the language
// loaded ("de"), empty for English. The first of the locale's languages that the
// program has a translation for wins; English wins where it comes first.
QString InstallTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

}  // namespace tilearea
