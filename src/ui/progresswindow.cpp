// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progresswindow.h"

#include "ui_progresswindow.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLayout>
#include <QTimer>

#include <utility>

namespace veltrano {

namespace {

ProgressWindow::ClockHook &clockHook()
{
    static ProgressWindow::ClockHook hook;
    return hook;
}

} // namespace

void ProgressWindow::setClockHook(ClockHook hook)
{
    clockHook() = std::move(hook);
}

qint64 ProgressWindow::elapsedMs() const
{
    if (clockHook())
        return clockHook()();
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

ProgressWindow::ProgressWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ProgressWindow>()), m_clockTimer(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    connect(ui->cancelButton, &QPushButton::clicked, this, &ProgressWindow::reject);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &ProgressWindow::updateTime);
    retranslate();
}

ProgressWindow::~ProgressWindow() = default;

QString ProgressWindow::formatDuration(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void ProgressWindow::begin(const QString &name)
{
    m_name = name;
    m_file.clear();
    m_index = -1;
    m_count = 0;
    m_done = 0;
    m_total = 0;
    m_kept = 0;
    m_assembled = 0;
    m_assemblyTotal = 0;
    m_cancelling = false;
    ui->progressBar->setValue(0);
    ui->cancelButton->setEnabled(true);
    m_clock.start();
    m_clockTimer->start();
    retranslate();
    show();
    raise();
    activateWindow();
}

void ProgressWindow::setPiece(int index, int count)
{
    m_index = index;
    m_count = count;
    retranslate();
}

void ProgressWindow::setCharacters(qsizetype done, qsizetype total)
{
    m_done = done;
    m_total = total;
    ui->progressBar->setValue(total > 0 ? int(done * 1000 / total) : 0);
    updateTime();
}

void ProgressWindow::pieceKept(qsizetype characterCount)
{
    m_kept += characterCount;
}

void ProgressWindow::setAssembling(int done, int total)
{
    m_assembled = done;
    m_assemblyTotal = total;
    ui->progressBar->setValue(total > 0 ? int(qint64(done) * 1000 / total) : 0);
    retranslate();
}

void ProgressWindow::setFile(const QString &path)
{
    m_file = path;
    retranslate();
}

void ProgressWindow::setWaiting(const QStringList &paths)
{
    m_waiting = paths;
    retranslate();
}

void ProgressWindow::setBookResults(const QStringList &lines)
{
    m_bookResults = lines;
    retranslate();
}

void ProgressWindow::finish()
{
    m_clockTimer->stop();
    ui->progressBar->setValue(ui->progressBar->maximum());
    ui->pieceLabel->setText(tr("The conversion is over."));
    QAccessibleEvent event(ui->pieceLabel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    hide();
}

void ProgressWindow::reject()
{
    // The window stays until the conversion has stopped; the caller hides it.
    if (m_cancelling)
        return;
    m_cancelling = true;
    ui->cancelButton->setEnabled(false);
    ui->pieceLabel->setText(tr("Cancelling…"));
    emit cancelRequested();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    reject();
}

void ProgressWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
    }
    QDialog::changeEvent(event);
}

void ProgressWindow::updateTime()
{
    const qint64 elapsed = elapsedMs();
    QString text = tr("Time: %1").arg(formatDuration(elapsed / 1000));
    // The pace is that of the characters spoken in this run: pieces kept
    // from an earlier run took no time, and the rest will be spoken.
    const qsizetype spoken = m_done - m_kept;
    if (spoken > 0 && m_total > m_done)
        text +=
            tr(", about %1 left").arg(formatDuration(elapsed * (m_total - m_done) / spoken / 1000));
    ui->timeLabel->setText(text);
    ui->progressBar->setAccessibleDescription(
        tr("%1% done").arg(m_total > 0 ? m_done * 100 / m_total : 0));
}

void ProgressWindow::retranslate()
{
    ui->nameLabel->setText(tr("Converting “%1”").arg(m_name));
    if (!m_cancelling && m_assemblyTotal > 0)
        ui->pieceLabel->setText(tr("Last step: assembling the book (piece %1 of %2)")
                                    .arg(m_assembled)
                                    .arg(m_assemblyTotal));
    else if (!m_cancelling)
        ui->pieceLabel->setText(m_count > 0 ? tr("Piece %1 of %2").arg(m_index + 1).arg(m_count)
                                            : QString());
    ui->fileLabel->setText(m_file.isEmpty() ? QString()
                                            : tr("Writing: %1").arg(QFileInfo(m_file).fileName()));
    QStringList names;
    for (const QString &path : std::as_const(m_waiting))
        names.append(QFileInfo(path).fileName());
    ui->waitingLabel->setText(names.isEmpty() ? QString()
                                              : tr("Waiting: %1").arg(names.join(u", ")));
    ui->waitingLabel->setVisible(!names.isEmpty());
    ui->resultsLabel->setText(
        m_bookResults.isEmpty() ? QString() : tr("Done:") + u'\n' + m_bookResults.join(u'\n'));
    ui->resultsLabel->setVisible(!m_bookResults.isEmpty());
    updateTime();
    fitHeight();
}

void ProgressWindow::fitHeight()
{
    QLayout *lines = layout();
    lines->activate();
    const int height = lines->hasHeightForWidth() ? lines->totalHeightForWidth(width())
                                                  : lines->totalSizeHint().height();
    resize(width(), height);
}

} // namespace veltrano
