// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of bench/session.sh: what keeping the text box costs as the window
// closes, for typed texts of 1, 10 and 50 MB: the first close after a change
// (the text written), and a close with the text as it came back (the
// session only).

#include "ui/documentopener.h"
#include "ui/sessionstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

using namespace veltrano;

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    auto *box = new QPlainTextEdit(&window);
    auto *name = new QLineEdit(&window);
    auto *open = new QPushButton(&window);
    DocumentOpener opener(&window, box, name, open);
    SessionStore session(box, name, &opener);
    const QString line = QStringLiteral("Una frase escrita a mà, amb accents: àèéíòóú.\n");
    std::printf("%-8s %16s %18s\n", "text", "changed (ms)", "unchanged (ms)");
    for (const int megabytes : {1, 10, 50}) {
        box->setPlainText(line.repeated(megabytes * 1000000 / int(line.toUtf8().size())));
        QElapsedTimer clock;
        clock.start();
        session.save();
        const qint64 changed = clock.elapsed();
        clock.restart();
        session.save();
        const qint64 unchanged = clock.elapsed();
        std::printf("%5d MB %16lld %18lld\n", megabytes, static_cast<long long>(changed),
                    static_cast<long long>(unchanged));
    }
    return 0;
}
