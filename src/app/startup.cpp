// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "i18n/coretranslator.h"
#include "platform/commandline.h"
#include "platform/delay.h"
#include "platform/fileassociation.h"
#include "platform/handover.h"
#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "platform/stopsignals.h"
#include "ui/aboutdialog.h"
#include "ui/mainwindow.h"
#include "ui/veltranoapplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <memory>
#include <typeinfo>

namespace veltrano {

namespace {

// The extension the desktop opens with this program, without its dot.
const QString AssociationExtension = QStringLiteral("veltrano");

const char *errorKind(const std::exception &error)
{
    return typeid(error).name();
}

// Last chance for an error that stops start-up before the event loop runs:
// the window cannot work, so say why and end with exit code 1.
int reportStartupError(const char *kind, const QString &message, bool haveDisplay)
{
    const QString text = QStringLiteral("Exception %1 in module veltrano.\n%2")
                             .arg(QString::fromLatin1(kind), message);
    std::fprintf(stderr, "Application Error: %s\n", text.toLocal8Bit().constData());
    if (haveDisplay) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text,
                        QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
    return 1;
}

// Makes sure the desktop opens .veltrano files with this very program.
Result<void> checkAssociation()
{
    const QString expected = expectedProgramPath();
    const QString registered = readFileAssociation(AssociationExtension);
    if (registered.isEmpty() || registered != expected)
        return writeFileAssociation(AssociationExtension, expected);
    return {};
}

// The credits dialog for two seconds while the program comes up.
void showSplash(AboutDialog &aboutDialog)
{
    aboutDialog.beginSplash();
    Delay(2000);
    aboutDialog.endSplash();
}

QStringList programArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The interface language the window would open in: the one chosen last,
// else the system's.
QString interfaceLanguageCode()
{
    const InterfaceLanguage language =
        Settings::isStored(settings::Language)
            ? Settings::read(settings::Language).valueOr(InterfaceLanguage::Catalan)
            : MainWindow::systemLanguage();
    switch (language) {
    case InterfaceLanguage::Spanish:
        return QStringLiteral("es");
    case InterfaceLanguage::English:
        return QStringLiteral("en");
    case InterfaceLanguage::Catalan:
        break;
    }
    return QStringLiteral("ca");
}

QString helpText()
{
    return QCoreApplication::translate(
        "Startup", "Usage: veltrano [OPTION] [FILE]\n"
                   "Reads texts aloud and turns them into WAV or MP3 audio files.\n"
                   "\n"
                   "Options:\n"
                   "  -h, --help     show this help and exit\n"
                   "  -v, --version  show the program's version and exit\n"
                   "  --             what follows is the file, even if it starts with "
                   "\"-\"\n"
                   "\n"
                   "Without FILE the main window opens. A .veltrano file is converted "
                   "to MP3 files\n"
                   "in a folder named after it, beside the file, without any "
                   "question, and the\n"
                   "program ends when the conversion is over. Any other document "
                   "(EPUB, ODT, DOCX,\n"
                   "HTML, PDF or text) opens in the window, as with the Open button. "
                   "If the\n"
                   "program is already running, the file goes to the running copy.\n"
                   "\n"
                   "To convert without a window: veltrano-convert (see \"man "
                   "veltrano-convert\").\n");
}

// --help and --version answer on standard output, in the interface's
// language, before any window or other copy is involved.
int printAndExit(CommandLine::Action action, int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString text;
    if (action == CommandLine::Action::Version) {
        text = QStringLiteral("veltrano %1\n").arg(QStringLiteral(VELTRANO_VERSION));
    } else {
        QTranslator translator;
        if (translator.load(QStringLiteral("veltrano_") + interfaceLanguageCode(),
                            QStringLiteral(":/i18n")))
            QCoreApplication::installTranslator(&translator);
        text = helpText();
    }
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

// Returns the exit code of the second copy: 0 when the running copy took the
// file (or there was none to give), 1 when it did not, with why on stderr.
int handOverToRunningCopy(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const QString file = parseCommandLine(arguments).file;
    if (file.isEmpty())
        return 0;
    // The running copy has another current directory.
    const QString path = QFileInfo(file).absoluteFilePath();
    // The reason comes from the core, the sentence around it from the window:
    // both in the interface's language.
    const QString language = interfaceLanguageCode();
    QTranslator translator;
    if (translator.load(QStringLiteral("veltrano_") + language, QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);
    installCoreTranslator(language);
    QString reason;
    if (HandOver::send(path, 3000, &reason))
        return 0;
    const QString message =
        QCoreApplication::translate("Startup",
                                    "Veltrano is already running and did not take the file %1: %2")
            .arg(path, reason);
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int runVeltrano(int argc, char **argv)
{
    const CommandLine::Action action = parseCommandLine(programArguments(argc, argv)).action;
    if (action != CommandLine::Action::Run)
        return printAndExit(action, argc, argv);

    // Before anything else: a second copy leaves at once and shows nothing,
    // so the first copy's work goes on undisturbed. A file it was asked to
    // open goes to the first copy, which converts it in its turn; when that
    // copy does not take it, the exit code and standard error say so.
    if (!SingleInstance::acquire())
        return handOverToRunningCopy(argc, argv);

    // The desktop that started the window may have closed the standard error
    // it handed over (gio's own ends at once): a log line written there, such
    // as the one about a missing session bus, must not end the program.
    std::signal(SIGPIPE, SIG_IGN);

    VeltranoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltrano"));
    QApplication::setDesktopFileName(QStringLiteral("veltrano"));
    const bool haveDisplay = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                             QGuiApplication::platformName() != QLatin1String("minimal");

    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<AboutDialog> aboutDialog;
    try {
        mainWindow = std::make_unique<MainWindow>();
        aboutDialog = std::make_unique<AboutDialog>();
        mainWindow->setAboutDialog(aboutDialog.get());

        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        const QString commandLineFile = parseCommandLine(arguments).file;
        mainWindow->setCommandLineFile(commandLineFile);

        if (commandLineFile.isEmpty()) {
            const Result<void> associated = checkAssociation();
            if (!associated)
                return reportStartupError(AssociationErrorKind, associated.error(), haveDisplay);
            showSplash(*aboutDialog);
        }
    } catch (const std::exception &error) {
        // Anything that escaped.
        return reportStartupError(errorKind(error), QString::fromUtf8(error.what()), haveDisplay);
    }

    // SIGTERM (a logout, a shutdown, kill) cancels a running conversion and
    // leaves a clean folder before the program ends.
    StopSignals stopSignals({SIGTERM});
    QObject::connect(
        &stopSignals, &StopSignals::received, mainWindow.get(),
        [&mainWindow](int number) { mainWindow->stopForSignal(StopSignals::exitCodeFor(number)); });
    HandOver handOver;
    QObject::connect(&handOver, &HandOver::received, mainWindow.get(), &MainWindow::handOver);
    handOver.listen();
    mainWindow->startupTimer()->start();
    mainWindow->show();
    const int code = app.exec();
    return code != 0 ? code : app.requestedExitCode();
}

} // namespace veltrano
