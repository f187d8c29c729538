// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a small screen: 1280x800 at a scale factor of 2 leaves
// 640x400 to the desktop's windows. The offscreen platform is given that
// screen before the application starts.
#include "ui/mainwindow.h"
#include "ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace veltrano;

class TestSmallScreen : public QObject
{
    Q_OBJECT

public:
    explicit TestSmallScreen(const QString &configFolder) : m_configFolder(configFolder) {}

private slots:
    void initTestCase();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();

private:
    QString m_configFolder;
};

void TestSmallScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 640, 400));
    MessageBox::setHook([](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        QFAIL(qPrintable(QStringLiteral("unexpected box: %1").arg(text)));
    });
}

void TestSmallScreen::windowFitsTheScreen_data()
{
    // The language stored by an earlier run: each has captions of its own length.
    QTest::addColumn<QString>("language");
    QTest::newRow("Catalan") << "Catala";
    QTest::newRow("Spanish") << "Castella";
    QTest::newRow("English") << "Angles";
}

void TestSmallScreen::windowFitsTheScreen()
{
    QFETCH(QString, language);
    {
        QFile settings(QDir(m_configFolder).filePath(QStringLiteral("veltrano.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Idioma]\r\nIdioma=" + language.toLatin1() + "\r\n");
    }
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The whole window, frame included, in the free area of the screen, and
    // small enough a minimum to stay so.
    const QRect available = window->screen()->availableGeometry();
    QVERIFY2(available.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    QVERIFY(window->minimumSizeHint().width() <= available.width());
    QVERIFY(window->minimumSizeHint().height() <= available.height());

    // Every control inside the window, none over another, every caption whole.
    QWidget *central = window->centralWidget();
    QList<QWidget *> controls;
    for (QWidget *child : central->findChildren<QWidget *>()) {
        if (child->isVisible() && child->parentWidget() == central)
            controls << child;
    }
    QVERIFY(controls.size() >= 11);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget *control = controls.at(i);
        const QRect place = control->geometry();
        QVERIFY2(central->rect().contains(place), qPrintable(control->objectName()));
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!place.intersects(controls.at(j)->geometry()),
                     qPrintable(control->objectName() + QLatin1Char('/') +
                                controls.at(j)->objectName()));
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int textWidth = button->fontMetrics().horizontalAdvance(
                QString(button->text()).remove(QLatin1Char('&')));
            QVERIFY2(textWidth <= contents.width(), qPrintable(button->text()));
        } else if (auto *label = qobject_cast<QLabel *>(control)) {
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
    }
    // The text box keeps room for a few lines.
    auto *text = window->findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
    QVERIFY(text->viewport()->height() >= 3 * text->fontMetrics().lineSpacing());
}

int main(int argc, char **argv)
{
    // A screen of 1280x800 pixels shown at twice the size, and settings in a
    // folder of the test's own.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString screens = folder.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280, "height": 800,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    const QString config = folder.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    qputenv("LANG", "C.UTF-8");
    QApplication app(argc, argv);
    TestSmallScreen test(config);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
