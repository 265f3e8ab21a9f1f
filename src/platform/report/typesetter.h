// The print fonts, and text measured and wrapped in them the same way for every device.
#pragma once

#include "platform/report/pages.h"

#include <QFont>
#include <QHash>

namespace report {

/// The name that a word processor or a spreadsheet program knows the face by.
QString faceName(Face face);
/// That face, or the print font that stands in for it here.
QFont printFont(Face face, bool bold, int pixelSize);

class Typesetter {
public:
    double width(QStringView text, const Font& font);
    /// Breaks where the rules of the script allow, and inside a word only when it fills a line by itself.
    QStringList wrap(const QString& text, const Font& font, double room);

private:
    void wrapParagraph(const QString& paragraph, const Font& font, double room, QStringList& lines);
    /// For a size of 1.
    double advance(char32_t character, Face face);

    QHash<char32_t, double> m_advances[2];
};

} // namespace report
