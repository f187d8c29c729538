// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace veltrano {

// How much of a book's details is kept: a document may say anything, at any
// length, and all of it goes into tags and sidecar files.
inline constexpr qsizetype DetailMaxCharacters = 500;
inline constexpr qsizetype DescriptionMaxCharacters = 20000;
inline constexpr qsizetype SubjectsMax = 20;

// A short field (series, publisher, a subject): blanks collapsed, control
// characters left out, cut at DetailMaxCharacters.
QString detailText(QStringView text);

// A description as plain text: markup (a publisher's HTML, escaped or not)
// left out, paragraphs and line breaks kept as lines of their own, blanks
// collapsed, cut at a word near DescriptionMaxCharacters.
QString descriptionText(QStringView text);

// The ISBN in `text` ("978-84-376-0494-7", "urn:isbn:8437604947",
// "ISBN 0 306 40615 2") as its bare characters, when its check digit holds;
// empty otherwise. A bare number is taken only when `saysIsbn` (the
// document marks it as an ISBN) or when it has 13 digits starting 978 or
// 979.
QString isbnFrom(QStringView text, bool saysIsbn);

// A book's number in its series: "2", "2.5"; "2.0" gives "2". Empty unless
// a number of at most 4 digits before the point and 2 after it.
QString seriesPartFrom(QStringView text);

// A date as "YYYY", "YYYY-MM" or "YYYY-MM-DD" from what a document writes
// ("2019-05-01T10:00:00Z", "2019"); empty when it does not start with a
// year from 1000 on (calibre writes year 101 for "unknown").
QString dateFrom(QStringView text);

// The year of a date from dateFrom(); empty for none.
QString yearOf(const QString &date);

// Adds each subject of `text` not there yet (letter case aside), up to
// SubjectsMax; with `split`, `text` is a list parted by commas or
// semicolons.
void addSubjects(QStringList &subjects, QStringView text, bool split);

// A property a word processor keeps under a name the user chose (DOCX
// custom properties, ODT user-defined fields) read into `details` when its
// name says what it holds: "Series", "Series index" (or number, part,
// position), "ISBN", "Publisher", "Publication date" (or "Published").
// Names compare without letter case, blanks, "-" or "_". A field already
// filled is kept.
void addNamedDetail(BookDetails &details, QStringView name, QStringView value);

} // namespace veltrano
