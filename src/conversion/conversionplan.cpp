// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversionplan.h"

#include "conversion/audioformat.h"
#include "conversion/languagevoices.h"

#include <memory>

namespace veltrano {

// Applies the request's rules to the whole text, with its voiced passages, and hands the result to
// the constructor below, which does all the planning.
ConversionPlan::ConversionPlan(const ConversionRequest &request)
    : ConversionPlan(request, request.rules.speak(request.text, request.rulesLanguage,
                                                  voicedPassages(request)))
{}

// `spoken` must be made from this request's text, because the chapter offsets are translated
// through its map. The steps build on each other: chapter starts, then files, then the chapters in
// each file.
ConversionPlan::ConversionPlan(const ConversionRequest &request, SpokenBook spoken)
    : m_spoken(std::move(spoken))
{
    const PositionMap &map = m_spoken.map;
    m_chapterStarts.reserve(request.book.chapters.size());
    // One entry per chapter, in the book's order, so an index here is also an index in
    // book.chapters; PieceChapter relies on that.
    for (const Chapter &chapter : request.book.chapters)
        m_chapterStarts.append(map.spokenPosition(chapter.offset));
    const std::unique_ptr<AudioFormat> format = AudioFormat::create(request.format);
    const bool byChapter = format->piecesByChapter();
    const SpokenBook &text = m_spoken;
    // A format that makes its pieces by chapter overrides the request: singleFile is dropped and
    // the chapter cut is turned on.
    m_files = planConversion(
        text.size(), [&text](qsizetype at, qsizetype n) { return text.mid(at, n); },
        request.voiceFileName, request.singleFile && !byChapter, m_chapterStarts,
        request.splitChapters || byChapter);
    if (!request.spokenHeaders || !format->hasSpokenHeaders()) {
        for (PlannedFile &file : m_files)
            file.header.clear();
    }
    if (!map.isIdentity()) {
        // The length is an end minus the offset set just before, so the offset must be translated
        // first.
        for (PlannedFile &file : m_files) {
            file.offset = map.shownPosition(file.spokenOffset);
            file.length = map.shownEnd(file.spokenOffset + file.spokenLength) - file.offset;
        }
    }
    m_chaptersIn.resize(m_files.size());
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        const PlannedFile &file = m_files[i];
        for (qsizetype c = 0; c < m_chapterStarts.size(); ++c) {
            const qsizetype at = m_chapterStarts[c] - file.spokenOffset;
            // The end is exclusive: for a piece at 500 with length 200, a chapter at 699 is in it
            // at 199, and one at 700 is not.
            if (at >= 0 && at < file.spokenLength)
                m_chaptersIn[i].append({c, at});
        }
    }
}

QString ConversionPlan::spokenText(qsizetype i) const
{
    const PlannedFile &file = m_files.at(i);
    return file.header + m_spoken.mid(file.spokenOffset, file.spokenLength);
}

AudioTags ConversionPlan::tagsFor(const ConversionRequest &request, const QList<PlannedFile> &files,
                                  qsizetype index, const VoiceToken &voice, int rate)
{
    const BookInfo &book = request.book;
    const PlannedFile &file = files.at(index);
    AudioTags tags;
    tags.album = book.title.trimmed().isEmpty() ? request.voiceFileName : book.title.trimmed();
    const QString chapterTitle = file.chapter >= 0 && file.chapter < book.chapters.size()
                                     ? book.chapters.at(file.chapter).title.trimmed()
                                     : QString();
    // Number 0 marks the single file. Otherwise the chapter's title is used, with "(2)" and up
    // from its second part on, or else the voice file name and the number.
    if (file.number == 0)
        // The one file holds the whole book.
        tags.title = tags.album;
    else if (!chapterTitle.isEmpty())
        tags.title = file.partOfChapter > 1
                         ? QStringLiteral("%1 (%2)").arg(chapterTitle).arg(file.partOfChapter)
                         : chapterTitle;
    else
        tags.title = request.voiceFileName + u' ' + QString::number(file.number);
    tags.artist = book.author.trimmed();
    // The track comes from the place in the list, counted from 1, not from file.number.
    tags.track = int(index + 1);
    tags.trackCount = int(files.size());
    tags.language = book.language.isEmpty() ? voice.language : book.language;
    tags.comment = voiceComment(voice.description, rate);
    tags.cover = book.cover;
    tags.coverMimeType = book.coverMimeType;
    setBookDetails(tags, book.details, voice);
    return tags;
}

} // namespace veltrano
