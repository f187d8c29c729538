// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a machine without voices: eSpeak NG is pointed at an
// empty data folder before anything starts it, so this is a process of its own.

#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/veltranoapplication.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace veltrano;

// Checks what the main window says and does when the speech engine finds no voices. main() sets
// the engine's data path before the application exists, and initTestCase moves the settings and
// the current folder into temporary ones. The message box hook appends each text to m_boxes, which
// the tests share and clear before they count. Each test builds its own MainWindow.
class TestNoVoice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowOpensAndSaysHowToInstallVoices();
    void readingAndConversionSayTheSame_data();
    void readingAndConversionSayTheSame();

private:
    QTemporaryDir m_config;
    QTemporaryDir m_work;
    QStringList m_boxes;
};

void TestNoVoice::initTestCase()
{
    QVERIFY(m_config.isValid());
    QVERIFY(m_work.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // A file written under a relative name would land in m_work, which is what lets the last check
    // of the conversion test notice it.
    QDir::setCurrent(m_work.path());
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_boxes.append(text);
    });
    MessageBox::setBeepHook([] {});
}

void TestNoVoice::windowOpensAndSaysHowToInstallVoices()
{
    m_boxes.clear();
    MainWindow window;
    // Without voices the window has no reading controller at all, so readAloud() gives null here.
    QVERIFY(!window.readAloud());
    auto *voiceBox = window.findChild<QComboBox *>(QStringLiteral("voiceCombo"));
    QCOMPARE(voiceBox->count(), 0);
    QCOMPARE(voiceBox->currentText(), QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Said once the window is up.
    QTRY_COMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().startsWith(QStringLiteral("No hi ha cap veu instal·lada.")),
             qPrintable(m_boxes.first()));
    QVERIFY(m_boxes.first().contains(QStringLiteral("apt-get install espeak-ng-data")));

    // Typing in the empty voice box is no error either.
    voiceBox->lineEdit()->setText(QStringLiteral("ca"));
    // QLineEdit does not emit textEdited when setText changes the text, so both signals of a
    // typing user are sent by hand. The count of boxes must still be 1 afterwards.
    emit voiceBox->lineEdit()->textEdited(QStringLiteral("ca"));
    emit voiceBox->lineEdit()->editingFinished();
    QCOMPARE(m_boxes.size(), 1);
}

// Each row pairs one language with one button, so three rows cover three languages and three
// buttons. The first two columns hold object names for findChild, and the third is how the message
// must begin in that language.
void TestNoVoice::readingAndConversionSayTheSame_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("start");
    QTest::newRow("Read, Catalan")
        << "catalanAction"
        << "speakButton" << QString::fromUtf8("No hi ha cap veu instal·lada.");
    QTest::newRow("To WAV, Spanish") << "spanishAction"
                                     << "wavButton"
                                     << "No hay ninguna voz instalada.";
    QTest::newRow("To MP3, English") << "englishAction"
                                     << "mp3Button"
                                     << "No voice is installed.";
}

void TestNoVoice::readingAndConversionSayTheSame()
{
    QFETCH(QString, language);
    QFETCH(QString, button);
    QFETCH(QString, start);
    MainWindow window;
    window.findChild<QAction *>(language)->trigger();
    QTRY_VERIFY(!m_boxes.isEmpty());
    // Emptied just before the click, so that the count of 1 below stands for the message the click
    // brings up.
    m_boxes.clear();

    QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);
    // Compared without waiting: the message has to be given before the click returns.
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().startsWith(start), qPrintable(m_boxes.first()));
    QVERIFY(m_boxes.first().contains(QStringLiteral("apt-get install espeak-ng-data")));
    // Nothing started, nothing written, every control still there.
    for (const char *name : {"openButton", "speakButton", "wavButton", "mp3Button"})
        QVERIFY2(window.findChild<QPushButton *>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("stopButton"))->isEnabled());
    QVERIFY(QDir(m_work.path()).isEmpty());
}

int main(int argc, char **argv)
{
    // eSpeak NG takes this folder as its data and finds nothing there.
    QTemporaryDir noVoices;
    // The folder is declared before the application, so it is removed only after the application
    // is destroyed.
    qputenv("ESPEAK_DATA_PATH", noVoices.path().toUtf8());
    VeltranoApplication app(argc, argv);
    // Each test's window goes away at its end, and closing the last one would otherwise ask the
    // application to quit between tests.
    app.setQuitOnLastWindowClosed(false);
    TestNoVoice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_novoice.moc"
