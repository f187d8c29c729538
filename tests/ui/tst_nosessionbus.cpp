// SPDX-License-Identifier: GPL-3.0-or-later
// No session bus to offer the media controls on: the window says so once in
// the log and reads aloud as before.

#include "speech/voices.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/readaloudcontroller.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace veltrano;

// Drives a MainWindow and its reading keys while the D-Bus session address points at a socket path
// where nothing listens. initTestCase prepares the environment and gathers the text of each
// message box in m_errors. The test then builds the window, so the address is already in place,
// and starts, pauses and stops a reading by key presses.
class TestNoSessionBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &,
                                   const QString &text) { m_errors.append(text); });
        // A skip in initTestCase makes Qt Test skip the test functions too, so no reading is tried
        // without a sink.
        if (qEnvironmentVariableIsEmpty("VELTRANO_TEST_SINK"))
            QSKIP("no sound server: run under scripts/test-env.sh");
        // A bus address where no bus listens, before anything looks for one.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                QStringLiteral("unix:path=%1/no-bus").arg(m_config.path()).toUtf8());
    }

    void windowReadsWithoutTheBus()
    {
        // Has to be registered before the window logs the line. The test also fails if no matching
        // message ever arrives.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^MPRIS: no session bus")));
        MainWindow window;
        auto *box = window.findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
        box->setPlainText(QStringLiteral("Bon dia a tothom. Avui fa sol i calor."));
        box->moveCursor(QTextCursor::Start);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(box, Qt::Key_F6);
        QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.value(0)));
        QVERIFY(window.readAloud()->isReading());
        // The highlight comes with the voice, some time after the key press, so this polls for up
        // to 15 seconds before pausing.
        QTRY_VERIFY_WITH_TIMEOUT(!box->extraSelections().isEmpty(), 15000);
        QTest::keyClick(box, Qt::Key_F7);
        QVERIFY(window.readAloud()->isPaused());
        QTest::keyClick(box, Qt::Key_F8);
        QTRY_VERIFY_WITH_TIMEOUT(!window.readAloud()->isReading(), 5000);
    }

private:
    QTemporaryDir m_config;
    QStringList m_errors;
};

QTEST_MAIN(TestNoSessionBus)
#include "tst_nosessionbus.moc"
