#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

namespace BorvaneMarkdown::TestSupport {

// The scratch folder that stands in for the user's home in this test process:
// XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and TMPDIR point inside it.
QString scratchHome();

} // namespace BorvaneMarkdown::TestSupport

// Failed comparisons show texts as quoted text and lists of texts in brackets.
inline void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* stream)
{
    *stream << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}
