// SPDX-License-Identifier: GPL-3.0-or-later
// The working window's time left, for a conversion whose pieces were partly
// kept from an earlier run, with a clock the test sets.
#include "i18n/coretranslator.h"
#include "ui/interfacelanguages.h"
#include "ui/messagebox.h"
#include "ui/progresswindow.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

using veltrano::ProgressWindow;

class TestProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void timeLeftCountsOnlySpokenPieces_data();
    void timeLeftCountsOnlySpokenPieces();
    void noEmptyBandAboveCancel_data();
    void noEmptyBandAboveCancel();
    void assemblingIsTheLastStep();
    void endNamesTheFolder_data();
    void endNamesTheFolder();
};

void TestProgressWindow::initTestCase()
{
    // The window's and the conversion's texts as the Catalan window shows
    // them; the source texts are English.
    QVERIFY(veltrano::installWindowTranslator(QStringLiteral("ca")));
    QVERIFY(veltrano::installCoreTranslator(QStringLiteral("ca")));
}

void TestProgressWindow::cleanup()
{
    ProgressWindow::setClockHook({});
}

void TestProgressWindow::timeLeftCountsOnlySpokenPieces_data()
{
    // Four pieces of 2,500 characters: K for one kept from an earlier run,
    // S for one spoken now. The clock says 10 s throughout; the time line is
    // read after each piece.
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QStringList>("times");

    QTest::newRow("nothing kept") << "SSSS"
                                  << QStringList{"Temps: 0:10, en queden uns 0:30",
                                                 "Temps: 0:10, en queden uns 0:10",
                                                 "Temps: 0:10, en queden uns 0:03", "Temps: 0:10"};
    // Half the work left after 2,500 characters spoken in 10 s: 10 s more.
    QTest::newRow("first half kept")
        << "KKSS"
        << QStringList{"Temps: 0:10", "Temps: 0:10", "Temps: 0:10, en queden uns 0:10",
                       "Temps: 0:10"};
    QTest::newRow("middle kept") << "SKKS"
                                 << QStringList{"Temps: 0:10, en queden uns 0:30",
                                                "Temps: 0:10, en queden uns 0:20",
                                                "Temps: 0:10, en queden uns 0:10", "Temps: 0:10"};
    // Nothing spoken yet: no pace, so no time is promised.
    QTest::newRow("all kept but the last")
        << "KKKS" << QStringList{"Temps: 0:10", "Temps: 0:10", "Temps: 0:10", "Temps: 0:10"};
}

void TestProgressWindow::timeLeftCountsOnlySpokenPieces()
{
    QFETCH(QString, pieces);
    QFETCH(QStringList, times);
    constexpr qsizetype PieceLength = 2500;
    const qsizetype total = PieceLength * pieces.size();
    ProgressWindow::setClockHook([] { return qint64(10000); });

    ProgressWindow window;
    auto *time = window.findChild<QLabel *>(QStringLiteral("timeLabel"));
    QVERIFY(time);
    auto run = [&](const QString &kinds) {
        QStringList shown;
        window.begin(QStringLiteral("llibre"));
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            window.setPiece(int(i), int(kinds.size()));
            if (kinds.at(i) == QLatin1Char('K'))
                window.pieceKept(PieceLength);
            window.setCharacters((i + 1) * PieceLength, total);
            shown << time->text();
        }
        window.finish();
        return shown;
    };
    // An earlier conversion's kept pieces do not count in the next one.
    run(QStringLiteral("KKKK"));
    QCOMPARE(run(pieces), times);
}

void TestProgressWindow::noEmptyBandAboveCancel_data()
{
    QTest::addColumn<QStringList>("waiting");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("one book") << QStringList() << QStringList();
    QTest::newRow("others waiting") << QStringList{"/llibres/segon.veltrano"} << QStringList();
    // The window's queue: the books done are listed too.
    QTest::newRow("a queue of books") << QStringList{"/llibres/tercer.epub"}
                                      << QStringList{"primer.epub: convertit, 3 fitxers",
                                                     "segon.odt: no s'ha convertit: no és un text"};
}

void TestProgressWindow::noEmptyBandAboveCancel()
{
    QFETCH(QStringList, waiting);
    QFETCH(QStringList, results);
    ProgressWindow window;
    window.begin("prova");
    window.setPiece(0, 3);
    window.setFile("/tmp/prova/prova0001.wav");
    window.setWaiting(waiting);
    window.setBookResults(results);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto *listed = window.findChild<QLabel *>("resultsLabel");
    QVERIFY(listed);
    QCOMPARE(listed->isVisible(), !results.isEmpty());
    if (!results.isEmpty())
        QCOMPARE(listed->text(), u"Fets:\n"_s + results.join(u'\n'));

    // Cancel sits one layout gap below the last line shown.
    const auto *cancel = window.findChild<QPushButton *>("cancelButton");
    QVERIFY(cancel);
    int lastLine = 0;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->isVisible())
            lastLine = qMax(lastLine, label->geometry().bottom());
    }
    const int gap = cancel->geometry().top() - lastLine - 1;
    QVERIFY2(gap <= window.layout()->spacing() + 2, qPrintable(QString::number(gap)));
    window.finish();
}

void TestProgressWindow::assemblingIsTheLastStep()
{
    // Once every piece is spoken, a book of one file is put together: the
    // window says so, and its bar follows the pieces put in.
    ProgressWindow window;
    window.begin("prova");
    window.setPiece(9, 10);
    window.setCharacters(1000, 1000);
    window.setFile("/tmp/prova/prova.m4b");
    window.setAssembling(3, 10);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto *piece = window.findChild<QLabel *>("pieceLabel");
    QVERIFY(piece);
    QCOMPARE(piece->text(), QStringLiteral("Darrer pas: muntant el llibre (peça 3 de 10)"));
    QCOMPARE(window.findChild<QProgressBar *>("progressBar")->value(), 300);
    // The next conversion starts with its pieces again.
    window.begin("altre");
    window.setPiece(0, 2);
    QCOMPARE(piece->text(), QStringLiteral("Peça 1 de 2"));
    window.finish();
}

void TestProgressWindow::endNamesTheFolder_data()
{
    // How the finished window is left: its Close button, Esc, or the next
    // conversion beginning.
    QTest::addColumn<QString>("leave");
    QTest::newRow("Close") << "close";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("next conversion") << "begin";
}

void TestProgressWindow::endNamesTheFolder()
{
    QFETCH(QString, leave);
    QList<QUrl> opened;
    veltrano::MessageBox::setOpenUrlHook([&](const QUrl &url) { opened << url; });
    const auto restore = qScopeGuard([] { veltrano::MessageBox::setOpenUrlHook({}); });
    ProgressWindow window;
    const auto *folder = window.findChild<QLabel *>("folderLabel");
    auto *open = window.findChild<QPushButton *>("openFolderButton");
    auto *cancel = window.findChild<QPushButton *>("cancelButton");
    QVERIFY(folder && open && cancel);
    window.begin("prova");
    window.setPiece(0, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!folder->isVisible());
    QVERIFY(!open->isVisible());

    const QString place = u"/tmp/llibres amb espais/prova"_s;
    window.finish(place);
    QVERIFY(window.isVisible());
    QCOMPARE(folder->text(), u"Els fitxers són a "_s + place);
    QVERIFY(folder->isVisible());
    QCOMPARE(window.findChild<QLabel *>("pieceLabel")->text(), u"La conversió ha acabat."_s);
    QCOMPARE(cancel->text(), u"Tanca"_s);
    QVERIFY(open->isVisible());
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(place)});
    // Nothing runs any more: leaving asks for no cancel.
    QSignalSpy cancelled(&window, &ProgressWindow::cancelRequested);
    if (leave == u"close")
        QTest::mouseClick(cancel, Qt::LeftButton);
    else if (leave == u"escape")
        QTest::keyClick(&window, Qt::Key_Escape);
    if (leave != u"begin") {
        QVERIFY(!window.isVisible());
        QCOMPARE(cancelled.size(), 0);
        return;
    }
    window.begin("altre");
    QVERIFY(!folder->isVisible());
    QVERIFY(!open->isVisible());
    QCOMPARE(cancel->text(), u"Cancel·la"_s);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(window.isVisible());
    window.finish();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"
