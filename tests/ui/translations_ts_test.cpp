// SPDX-License-Identifier: MIT
// The German translation is complete: lupdate, run over the sources into a copy of
// translations/tilearea_de.ts, finds no text without a translation (a text added to
// the windows and not translated yet) and none the sources no longer hold; and every
// translation keeps its text's placeholders (%1...) and its mnemonic (one & or none).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <set>
#include <string>
#include <vector>

namespace {

// One entry of a .ts file. The context is copied into each entry because the file states it once
// for a whole group of messages.
struct Message {
  QString context;
  QString source;
  QString translation;
  QString type;  // "", "unfinished", "obsolete" or "vanished"
};

// Reads in a single forward pass: a message element appends an empty entry, and the source and
// translation that follow fill in the last one. A failed expectation here does not stop the
// reading, so the caller gets whatever was read up to then.
std::vector<Message> ReadTs(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  std::vector<Message> messages;
  QXmlStreamReader xml(&file);
  QString context;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      messages.push_back({context, {}, {}, {}});
    } else if (xml.name() == u"source" && !messages.empty()) {
      messages.back().source = xml.readElementText();
    } else if (xml.name() == u"translation" && !messages.empty()) {
      // The attributes must be taken first: readElementText moves the reader on to the end tag,
      // where they are gone.
      messages.back().type = xml.attributes().value(QStringLiteral("type")).toString();
      messages.back().translation = xml.readElementText();
    }
  }
  // The loop also ends at an XML error, so without this check a damaged file would pass for a
  // short one.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return messages;
}

// A multiset ignores order but keeps count: "%1 of %2" matches "%2 von %1", while a text using %1
// twice does not match one using it once.
std::multiset<QString> Placeholders(const QString& text) {
  static const QRegularExpression kPlaceholder(QStringLiteral("%(\\d+|n)"));
  std::multiset<QString> found;
  for (const auto& match : kPlaceholder.globalMatch(text)) found.insert(match.captured());
  return found;
}

// The mnemonic marks: each & not doubled.
int Mnemonics(const QString& text) {
  int marks = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') continue;
    // A doubled & shows as a plain ampersand, so the pair is skipped: "&&&File" passes over two
    // and counts one. An & at the very end counts as a mark.
    if (i + 1 < text.size() && text[i + 1] == u'&')
      ++i;
    else
      ++marks;
  }
  return marks;
}

// lupdate over the sources, into a copy of the committed .ts.
QString UpdatedCopy(const QTemporaryDir& dir, const QString& language) {
  const QString copy = dir.filePath(QStringLiteral("tilearea_%1.ts").arg(language));
  EXPECT_TRUE(QFile::copy(QStringLiteral(TILEAREA_SOURCE_DIR "/translations/tilearea_%1.ts").arg(language), copy));
  // The copy takes over the permissions of its original, and lupdate has to write to it even when
  // the sources are read-only.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  QProcess lupdate;
  // Without SkipEmptyParts, empty options would pass lupdate an empty argument.
  QStringList args = QStringLiteral(TILEAREA_LUPDATE_OPTIONS).split(u' ', Qt::SkipEmptyParts);
  args << QStringLiteral("@" TILEAREA_LUPDATE_LIST) << QStringLiteral("-ts") << copy;
  lupdate.start(QStringLiteral(TILEAREA_LUPDATE), args);
  EXPECT_TRUE(lupdate.waitForFinished(120000));
  EXPECT_EQ(lupdate.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
  return copy;
}

std::string Describe(const Message& m) { return (m.context + QStringLiteral(": \"") + m.source + u'"').toStdString(); }

TEST(Translations, TheGermanTranslationIsCompleteAndKeepsPlaceholdersAndMnemonics) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<Message> messages = ReadTs(UpdatedCopy(dir, QStringLiteral("de")));
  // An empty list would pass every check below, so too few messages end the test here.
  ASSERT_GT(messages.size(), 100u) << "lupdate found the window's texts";
  std::vector<std::string> untranslated, unused, placeholders, mnemonics;
  for (const Message& m : messages) {
    if (m.type == u"obsolete" || m.type == u"vanished") {
      unused.push_back(Describe(m));
      continue;
    }
    // An unfinished entry that has a text is reported here and still goes through the checks
    // below; an empty one has nothing to compare.
    if (m.type == u"unfinished" || m.translation.isEmpty()) untranslated.push_back(Describe(m));
    if (m.translation.isEmpty()) continue;
    if (Placeholders(m.source) != Placeholders(m.translation)) placeholders.push_back(Describe(m));
    // Equal counts are not enough: two marks on both sides would match, hence the separate limit
    // of one.
    if (Mnemonics(m.source) != Mnemonics(m.translation) || Mnemonics(m.translation) > 1)
      mnemonics.push_back(Describe(m));
  }
  // Puts each entry on its own line, so that one run names every offending text.
  auto list = [](const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += "\n  " + item;
    return text;
  };
  EXPECT_TRUE(untranslated.empty()) << "texts without a German translation in translations/tilearea_de.ts (the "
                                       "build has added them; translate them there):"
                                    << list(untranslated);
  EXPECT_TRUE(unused.empty()) << "translations the sources no longer use (remove them from the .ts):" << list(unused);
  EXPECT_TRUE(placeholders.empty()) << "translations whose placeholders differ from the text's:" << list(placeholders);
  EXPECT_TRUE(mnemonics.empty()) << "translations whose mnemonic (&) differs from the text's:" << list(mnemonics);
}

}  // namespace
