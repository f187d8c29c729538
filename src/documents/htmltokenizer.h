// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

namespace veltrano {

// One piece of an HTML or XHTML document: a start tag, an end tag or text
// (entities already decoded). Element and attribute names are lower case;
// elements lose their namespace prefix ("o:p" is "p"), attributes keep it
// ("epub:type").
struct HtmlToken
{
    enum Kind { Start, End, Text };
    Kind kind = Text;
    QString name;
    QList<std::pair<QString, QString>> attributes;
    QString text;

    // The attribute's value; a null string when the attribute is not there.
    QString attribute(QStringView attributeName) const;
    bool hasAttribute(QStringView attributeName) const;
};

// Tokens of a well-formed XHTML document, read by QXmlStreamReader; false
// when the bytes are not well-formed XML (then tokenizeHtml() takes it).
bool tokenizeXhtml(const QByteArray &bytes, QList<HtmlToken> *tokens);

// Tokens of any HTML, however loose: unclosed and stray tags, unquoted
// attributes, comments, CDATA, script and style content (left out).
QList<HtmlToken> tokenizeHtml(QStringView html);

// The characters of an HTML file: the byte-order mark, then the charset the
// file declares (<meta charset>, http-equiv or the XML declaration), and
// otherwise UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString decodeHtmlBytes(const QByteArray &bytes);

// Text with its character references replaced: the HTML 4 names, &apos;,
// and numeric ones. An unknown name stays as it is written.
QString decodeEntities(QStringView text);

} // namespace veltrano
