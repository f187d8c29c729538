// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/bookwork.h"

#include "conversion/chapters.h"

namespace veltrano {

QString wordsPath(const QString &wavPath)
{
    // sizeof counts the closing null, so 9 characters are cut: this relies on sentencesPath()
    // ending in "sentences".
    return sentencesPath(wavPath).chopped(int(sizeof("sentences") - 1)) + QStringLiteral("words");
}

Subtitles::ShownText shownTextOf(const PositionMap &map, const QString &shown,
                                 const PlannedFile &file)
{
    // Captures by reference: map, shown and file must outlive the returned function.
    return [&map, &shown, &file](qsizetype from, qsizetype to) {
        const qsizetype headerLength = file.header.size();
        QString text =
            from < headerLength ? file.header.mid(from, qMin(to, headerLength) - from) : QString();
        if (to > headerLength) {
            // With a header of 10 and spokenOffset 100, [6, 25) takes header characters 6 to 9,
            // then maps spoken 100 to 115.
            const qsizetype start =
                map.shownPosition(file.spokenOffset + qMax(from, headerLength) - headerLength);
            const qsizetype end = map.shownEnd(file.spokenOffset + to - headerLength);
            text += shown.mid(start, end - start);
        }
        return text;
    };
}

} // namespace veltrano
