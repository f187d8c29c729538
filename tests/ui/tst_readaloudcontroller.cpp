// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text box aloud on its own: where the reading starts, the
// pronunciation rules heard while the highlight stays on the box's text, and
// the sentence kept in view. Real eSpeak NG to the PulseAudio null sink of
// scripts/test-env.sh.

#include "platform/settings.h"
#include "speech/readaloud.h"
#include "speech/voices.h"
#include "ui/messagebox.h"
#include "ui/readaloudcontroller.h"
#include "ui/veltranoapplication.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <memory>

using namespace veltrano;
using namespace Qt::StringLiterals;

namespace {

// What the box shows each time the voice reaches a sentence, looked at
// after the controller has handled it.
struct Highlight
{
    int start = 0;
    int end = 0;
    QString text;
    int top = 0;    // the sentence's first line, in the viewport
    int bottom = 0; // its last line
};

// A text box with the controls the controller turns on and off.
struct Reader
{
    QWidget window;
    QPlainTextEdit *box = nullptr;
    std::unique_ptr<ReadAloudController> controller;
    QList<Highlight> highlights;

    explicit Reader(const QString &text, const QList<LanguagePassage> &passages = {})
    {
        auto *layout = new QVBoxLayout(&window);
        box = new QPlainTextEdit(&window);
        auto *stop = new QPushButton(&window);
        auto *voices = new QComboBox(&window);
        layout->addWidget(box);
        layout->addWidget(stop);
        layout->addWidget(voices);
        box->setPlainText(text);
        controller = std::make_unique<ReadAloudController>(
            ReadAloudController::Controls{box, stop, voices, {}, [passages] { return passages; }});
        // eSpeak NG's Catalan voice, as the window picks it for Catalan text.
        const QList<VoiceToken> tokens = installedVoices().value();
        for (const VoiceToken &token : tokens) {
            if (token.language == QLatin1String("ca") &&
                !token.id.startsWith(QLatin1String("festival/"))) {
                controller->setVoice(token);
                break;
            }
        }
        QObject::connect(controller->reader(), &ReadAloud::sentenceReached, box, [this] {
            const QList<QTextEdit::ExtraSelection> marks = box->extraSelections();
            if (marks.isEmpty())
                return;
            const QTextCursor &mark = marks.first().cursor;
            QTextCursor first(box->document());
            first.setPosition(mark.selectionStart());
            QTextCursor last(box->document());
            last.setPosition(mark.selectionEnd());
            highlights.append({mark.selectionStart(), mark.selectionEnd(), mark.selectedText(),
                               box->cursorRect(first).top(), box->cursorRect(last).bottom()});
        });
    }

    // Reads the box from its start to its end, and gives the stretches
    // highlighted, each where it stands in the box, without the blanks at
    // their edges (a stretch's may be left out of its highlight).
    void readWhole(QStringList *shown)
    {
        box->moveCursor(QTextCursor::Start);
        controller->speak();
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isReading(), 60000);
        const QString text = box->toPlainText();
        for (const Highlight &highlight : std::as_const(highlights)) {
            QCOMPARE(text.mid(highlight.start, highlight.end - highlight.start), highlight.text);
            shown->append(highlight.text.trimmed());
        }
    }

    void place(int anchor, int position)
    {
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
};

const QString StartText = QStringLiteral("Bon dia a tothom.   Avui fa sol i calor.\n"
                                         "L'home ha anat a la platja.");

int at(const QString &piece, int offset = 0)
{
    return int(StartText.indexOf(piece)) + offset;
}

} // namespace

class TestReadAloudController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startsAtAWord_data();
    void startsAtAWord();
    void rulesAreHeardWhileTheBoxIsHighlighted();
    void sentenceStaysInViewWithAMargin_data();
    void sentenceStaysInViewWithAMargin();
    void dialogueVoiceReadsTheCharacters_data();
    void dialogueVoiceReadsTheCharacters();
    void passagesReadByTheirVoice_data();
    void passagesReadByTheirVoice();

private:
    QTemporaryDir m_config;
    QStringList m_errors;
};

void TestReadAloudController::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_errors.append(text);
    });
    if (qEnvironmentVariableIsEmpty("VELTRANO_TEST_SINK"))
        QSKIP("no sound server: run under scripts/test-env.sh");
}

void TestReadAloudController::init()
{
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_errors.clear();
}

void TestReadAloudController::startsAtAWord_data()
{
    // A caret is a selection whose anchor is where it stands.
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("highlightStart");
    QTest::addColumn<QString>("highlighted");
    QTest::newRow("inside a word")
        << at("tothom", 3) << at("tothom", 3) << at("tothom") << "tothom.";
    QTest::newRow("at a word's start") << at("sol") << at("sol") << at("sol") << "sol i calor.";
    QTest::newRow("in the blank between sentences")
        << at("   Avui", 1) << at("   Avui", 1) << at("Avui") << "Avui fa sol i calor.";
    QTest::newRow("at a word's end: the next word")
        << at("dia", 3) << at("dia", 3) << at("a tothom") << "a tothom.";
    QTest::newRow("after a full stop, across the line end")
        << at("calor.", 6) << at("calor.", 6) << at("L'home") << "L'home ha anat a la platja.";
    QTest::newRow("in a word after an apostrophe")
        << at("home", 2) << at("home", 2) << at("L'home") << "L'home ha anat a la platja.";
    QTest::newRow("at the very end: from the top")
        << int(StartText.size()) << int(StartText.size()) << 0 << "Bon dia a tothom.";
    QTest::newRow("after the last word: from the top")
        << at("platja", 6) << at("platja", 6) << 0 << "Bon dia a tothom.";
    QTest::newRow("a selection is read as selected")
        << at("dia", 1) << at("calor.", 6) << at("dia", 1) << "ia a tothom.";
}

void TestReadAloudController::startsAtAWord()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, highlightStart);
    QFETCH(QString, highlighted);
    Reader reader(StartText);
    reader.place(anchor, position);
    reader.controller->speak();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
    QTRY_VERIFY_WITH_TIMEOUT(!reader.highlights.isEmpty(), 15000);
    QCOMPARE(reader.highlights.first().start, highlightStart);
    QCOMPARE(reader.highlights.first().text, highlighted);
    QCOMPARE(reader.box->textCursor().position(), highlightStart);
    reader.controller->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!reader.controller->isReading(), 5000);
}

void TestReadAloudController::rulesAreHeardWhileTheBoxIsHighlighted()
{
    // A short word said as a long stretch, several times in one line.
    QDir().mkpath(m_config.path() + QStringLiteral("/veltrano"));
    QFile rules(m_config.path() + QStringLiteral("/veltrano/pronunciation.tsv"));
    QVERIFY(rules.open(QIODevice::WriteOnly));
    rules.write("ONU\tl'Organitzaci\xC3\xB3 de les Nacions Unides, amb la seu a Nova York\n");
    rules.close();
    const QStringList sentences = {
        QStringLiteral("La ONU es reuneix avui."),
        QStringLiteral("Parla la ONU de la pau."),
        QStringLiteral("Tots escolten la ONU amb atenció."),
    };
    const QString text = sentences.join(QLatin1Char(' '));
    Reader reader(text);
    reader.box->moveCursor(QTextCursor::Start);
    QSignalSpy words(reader.controller->reader(), &ReadAloud::wordReached);
    reader.controller->speak();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
    QTRY_VERIFY_WITH_TIMEOUT(!reader.controller->isReading(), 60000);

    // The voice was given the rule's words: they reach beyond the box's text.
    QVERIFY(!words.isEmpty());
    const QList<QVariant> lastWord = words.last();
    QVERIFY2(lastWord.at(0).toLongLong() + lastWord.at(1).toLongLong() > text.size() + 60,
             qPrintable(QString::number(lastWord.at(0).toLongLong())));
    // Each highlight is one of the box's sentences, where it stands in the box.
    QCOMPARE(reader.highlights.size(), sentences.size());
    for (int i = 0; i < sentences.size(); ++i) {
        QCOMPARE(reader.highlights.at(i).text, sentences.at(i));
        QCOMPARE(reader.highlights.at(i).start, int(text.indexOf(sentences.at(i))));
    }
    // Read to its end, the caret waits at the end of the box's text.
    QCOMPARE(reader.box->textCursor().position(), int(text.size()));
}

void TestReadAloudController::dialogueVoiceReadsTheCharacters_data()
{
    QTest::addColumn<QString>("dialogueVoice");
    QTest::addColumn<QStringList>("highlighted");
    QTest::newRow("none") << QString()
                          << QStringList{u"Bon dia."_s,
                                         u"Ella va dir «Hola, amics» i se'n va anar."_s};
    // The character's words are a stretch of their own, highlighted where
    // they stand in the box.
    QTest::newRow("English voice")
        << u"English (Great Britain) (en-gb)"_s
        << QStringList{u"Bon dia."_s, u"Ella va dir "_s, u"«Hola, amics»"_s, u" i se'n va anar."_s};
}

void TestReadAloudController::dialogueVoiceReadsTheCharacters()
{
    QFETCH(QString, dialogueVoice);
    QFETCH(QStringList, highlighted);
    QVERIFY(Settings::write(settings::DialogueVoice, dialogueVoice));
    const QString text = QStringLiteral("Bon dia. Ella va dir «Hola, amics» i se'n va anar.");
    Reader reader(text);
    QStringList shown;
    reader.readWhole(&shown);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
    for (QString &part : highlighted)
        part = part.trimmed();
    QCOMPARE(shown, highlighted);
}

void TestReadAloudController::passagesReadByTheirVoice_data()
{
    QTest::addColumn<bool>("own"); // Options > Read passages in their own language
    QTest::addColumn<QString>("dialogueVoice");
    QTest::addColumn<QStringList>("highlighted");
    QTest::newRow("on") << true << QString()
                        << QStringList{u"Bon dia."_s, u"Ella va dir «Hola,"_s, u"good morning"_s,
                                       u", amics» i se'n va anar."_s};
    QTest::newRow("off") << false << QString()
                         << QStringList{
                                u"Bon dia."_s,
                                u"Ella va dir «Hola, good morning, amics» i se'n va anar."_s};
    // Inside a character's words: the passage's voice, the rest the
    // dialogue voice's.
    QTest::newRow("on, in dialogue")
        << true << u"Spanish (Spain) (es)"_s
        << QStringList{u"Bon dia."_s,     u"Ella va dir "_s, u"«Hola,"_s,
                       u"good morning"_s, u", amics»"_s,     u" i se'n va anar."_s};
}

// A passage the book marks in English is a stretch of its own, read by an
// English voice and highlighted where it stands in the box.
void TestReadAloudController::passagesReadByTheirVoice()
{
    QFETCH(bool, own);
    QFETCH(QString, dialogueVoice);
    QFETCH(QStringList, highlighted);
    QVERIFY(Settings::write(settings::LanguageVoices, own));
    QVERIFY(Settings::write(settings::DialogueVoice, dialogueVoice));
    const QString text = u"Bon dia.\nElla va dir «Hola, good morning, amics» i se'n va anar."_s;
    const QString passage = u"good morning"_s;
    Reader reader(text, {{text.indexOf(passage), passage.size(), u"en"_s}});
    QStringList shown;
    reader.readWhole(&shown);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
    for (QString &part : highlighted)
        part = part.trimmed();
    QCOMPARE(shown, highlighted);
}

void TestReadAloudController::sentenceStaysInViewWithAMargin_data()
{
    // How many times a clause is said in each sentence.
    QTest::addColumn<int>("clauses");
    QTest::newRow("sentences of two lines") << 1;
    QTest::newRow("sentences taller than the box") << 12;
}

void TestReadAloudController::sentenceStaysInViewWithAMargin()
{
    QFETCH(int, clauses);
    QStringList sentences;
    for (int i = 1; i <= 40; ++i) {
        QString sentence = QStringLiteral("Aquesta és la frase número %1").arg(i);
        for (int c = 1; c < clauses; ++c)
            sentence += QStringLiteral(", que no s'acaba mai fins que s'acaba");
        sentences << sentence + QStringLiteral(" del text llarg.");
    }
    const QString text = sentences.join(QLatin1Char(' '));
    Reader reader(text);
    reader.window.resize(240, 200);
    reader.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader.window));
    reader.box->moveCursor(QTextCursor::Start);
    const int height = reader.box->viewport()->height();
    const int lineHeight = reader.box->cursorRect().height();
    QVERIFY2(height >= 7 * lineHeight && height < 12 * lineHeight,
             qPrintable(QStringLiteral("%1 / %2").arg(height).arg(lineHeight)));
    const auto bottomOf = [&](int k) {
        QTextCursor end(reader.box->document());
        end.setPosition(int(text.indexOf(sentences.at(k)) + sentences.at(k).size()));
        return reader.box->cursorRect(end).bottom();
    };
    const bool tall = bottomOf(0) > height;
    // The first sentence that starts below the first screen (short ones:
    // that does not show whole on it).
    int firstHidden = 1;
    while (!tall && bottomOf(firstHidden) <= height)
        ++firstHidden;
    QVERIFY(firstHidden < 10);

    const int checked = tall ? 2 : 4;
    reader.controller->setRate(10);
    reader.controller->speak();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
    QTRY_VERIFY_WITH_TIMEOUT(reader.highlights.size() >= firstHidden + checked, 90000);
    reader.controller->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!reader.controller->isReading(), 5000);

    // From there on each sentence is wholly in view, about two lines clear
    // of both edges; one taller than the box starts two lines from the top.
    const int margin = 2 * lineHeight;
    for (int i = firstHidden; i < firstHidden + checked; ++i) {
        const Highlight &shown = reader.highlights.at(i);
        QCOMPARE(shown.text, sentences.at(i));
        const bool placed = tall ? shown.top >= margin && shown.top < margin + lineHeight
                                 : shown.top >= margin && shown.bottom <= height - margin;
        QVERIFY2(placed, qPrintable(QStringLiteral("sentence %1: lines %2 to %3 of %4 (line %5)")
                                        .arg(i + 1)
                                        .arg(shown.top)
                                        .arg(shown.bottom)
                                        .arg(height)
                                        .arg(lineHeight)));
    }
}

int main(int argc, char **argv)
{
    VeltranoApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestReadAloudController test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readaloudcontroller.moc"
