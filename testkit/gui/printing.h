#pragma once

#include <ostream>

#include <QString>

/// Lets GoogleTest show a text as a text. Include it before the first comparison.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
