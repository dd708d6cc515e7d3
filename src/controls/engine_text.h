// SPDX-License-Identifier: MIT
// The engine's messages in the user's language. The engine, the reader and the file
// layer are plain C++ and raise their messages in English (the texts tests and
// tilefill know); the windows translate them where they show them, line by line,
// by the table of the messages' forms in engine_text.cpp, and keep the values in
// them (names, numbers, the platform's own texts) as they were.
#pragma once

#include <QString>

namespace tilearea {

// `message` with each line that has one of the engine's forms in the installed
// translation. A line of no known form stays as it is, and so does the whole text
// when no translation is installed.
QString TranslatedMessage(const QString& message);

}  // namespace tilearea
