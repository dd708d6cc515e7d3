// SPDX-License-Identifier: MIT
#include "ui/error_text.h"

#include <new>
#include <string>

#include "controls/engine_text.h"
#include "engine/errors.h"
#include "engine/limit_check.h"

namespace tilearea {

QString Visible(QString text) { return text.replace(QChar(0), QStringLiteral("\\0")); }

QString ErrorText(const std::exception& e) {
  // Tested by type first, because the what() text of an allocation failure differs between
  // standard libraries.
  if (dynamic_cast<const std::bad_alloc*>(&e)) return TranslatedMessage(QStringLiteral("Out of memory"));
  if (const auto* error = dynamic_cast<const tiling::Error*>(&e)) {
    const std::string& m = error->Message();
    // The explicit size carries a NUL inside the message across. Visible comes after the
    // translation, so the lookup still gets the message as it was raised.
    return Visible(TranslatedMessage(QString::fromLatin1(m.data(), static_cast<qsizetype>(m.size()))));
  }
  return TranslatedMessage(QString::fromLatin1(e.what()));
}

void ExplainingLimits(const tiling::TileTable& table, tiling::TCutMode cut, const std::function<void()>& f) {
  try {
    f();
  } catch (const tiling::Error& e) {
    // A limit the user can meet by what they typed: say which, and what was found.
    if (e.Message() != tiling::kRangeCheckError) throw;
    const std::string limit = tiling::DescribeBrokenLimit(table, cut);
    // No broken limit found: the exception goes on as it came.
    if (limit.empty()) throw;
    // The longer message no longer equals kRangeCheckError, so an enclosing ExplainingLimits
    // passes it on without adding a second explanation.
    throw tiling::Error(e.Message() + "\n" + limit);
  }
}

}  // namespace tilearea
