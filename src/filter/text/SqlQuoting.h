#pragma once
#include <QString>

namespace tabulex::filter {

// The content of a double-quoted SQL text for `value`: every '"' doubled, as
// the engine reads "" inside such a text as one '"'. Whatever the value holds,
// it stays one text and cannot change the statement around it.
QString doubleQuotedContent(const QString& value);

// `"` + content + `"`.
QString doubleQuoted(const QString& value);

}  // namespace tabulex::filter
