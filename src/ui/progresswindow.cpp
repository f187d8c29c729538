// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progresswindow.h"
#include "conversion/conversionreport.h"
#include "ui/messagebox.h"

#include "ui_progresswindow.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace veltrano {

namespace {

// Shows a running conversion from values pushed in by its setters, which keep them in members;
// retranslate() rebuilds the labels from those, so a change of language can redraw them at any
// moment. begin() comes first, as it resets the counts and starts the clock, and a timer then
// refreshes the time every second until finish(). A folder in m_folder marks a finished conversion
// and m_cancelling one that was asked to stop; both change what reject() does. Cancelling only
// emits a signal, and the work is stopped by whoever listens. The clock hook is one static shared
// by all windows.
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
    // The constructor already asks for the time through retranslate(), before begin() has started
    // the clock; that counts as 0.
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

ProgressWindow::ProgressWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ProgressWindow>()), m_clockTimer(new QTimer(this))
{
    ui->setupUi(this);
    // Given as a full set, these flags replace the dialog's default ones, so the title bar has a
    // close button but none to minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    connect(ui->cancelButton, &QPushButton::clicked, this, &ProgressWindow::reject);
    connect(ui->openFolderButton, &QPushButton::clicked, this,
            [this] { MessageBox::openUrl(QUrl::fromLocalFile(m_folder)); });
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &ProgressWindow::updateTime);
    retranslate();
}

ProgressWindow::~ProgressWindow() = default;

// The waiting files and the results of earlier books stay, because they belong to the queue and
// not to one conversion.
void ProgressWindow::begin(const QString &name)
{
    m_name = name;
    m_file.clear();
    // Has to be empty before retranslate(): a folder left from the last run would show the window
    // as finished, and reject() would hide it instead of cancelling.
    m_folder.clear();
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
    // The bar is set in thousandths: 250 of 2000 characters give 125. A total of 0 gives 0 instead
    // of a division by zero.
    ui->progressBar->setValue(total > 0 ? int(done * 1000 / total) : 0);
    updateTime();
}

// Nothing is redrawn here; the new sum enters the time left at the next updateTime().
void ProgressWindow::pieceKept(qsizetype characterCount)
{
    m_kept += characterCount;
}

void ProgressWindow::setAssembling(int done, int total)
{
    m_assembled = done;
    m_assemblyTotal = total;
    // Widened before the multiplication, since an int times 1000 overflows from 2147484 on.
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

void ProgressWindow::finish(const QString &folder)
{
    m_clockTimer->stop();
    m_folder = folder;
    ui->progressBar->setValue(ui->progressBar->maximum());
    retranslate();
    // Set here as well because retranslate() writes this text only when there is a folder.
    ui->pieceLabel->setText(ConversionReport::over());
    // The label does not have the focus, so screen readers are told of its new text by an event.
    QAccessibleEvent event(ui->pieceLabel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    if (m_folder.isEmpty())
        hide();
}

void ProgressWindow::reject()
{
    // Over: Close only hides the window.
    if (!m_folder.isEmpty()) {
        hide();
        return;
    }
    // The window stays until the conversion has stopped; the caller hides it.
    if (m_cancelling)
        return;
    // Set before the signal goes out, so a second Esc or close asks for nothing more. It stays set
    // until the next begin().
    m_cancelling = true;
    ui->cancelButton->setEnabled(false);
    ui->pieceLabel->setText(ConversionReport::cancelling());
    emit cancelRequested();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    // Ignored so that Qt does not close the window by itself; reject() decides whether it hides or
    // stays.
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
    // The pace is that of the characters spoken in this run: pieces kept
    // from an earlier run took no time, and the rest will be spoken.
    const qsizetype spoken = m_done - m_kept;
    // With 3000 of 7000 characters done, 1000 of them kept, after 10000 ms: 2000 were spoken and
    // 4000 remain, so 10000 * 4000 / 2000 / 1000 gives 20 seconds. It stays empty while nothing
    // has been spoken, which also avoids a division by zero, and when nothing remains.
    std::optional<qint64> left;
    if (spoken > 0 && m_total > m_done)
        left = elapsed * (m_total - m_done) / spoken / 1000;
    ui->timeLabel->setText(ConversionReport::elapsed(elapsed / 1000, left));
    ui->progressBar->setAccessibleDescription(
        ConversionReport::percentDone(m_total > 0 ? m_done * 100 / m_total : 0));
}

void ProgressWindow::retranslate()
{
    ui->nameLabel->setText(ConversionReport::converting(m_name));
    const bool over = !m_folder.isEmpty();
    ui->folderLabel->setText(
        over ? tr("The files are in %1").arg(QDir::toNativeSeparators(m_folder)) : QString());
    ui->folderLabel->setVisible(over);
    ui->openFolderButton->setVisible(over);
    ui->cancelButton->setText(over ? tr("Close") : tr("Cancel"));
    // Assembling goes before the piece count once it has a total. While cancelling no branch
    // applies, so the text set by reject() survives a late setPiece() or setFile().
    if (over)
        ui->pieceLabel->setText(ConversionReport::over());
    else if (!m_cancelling && m_assemblyTotal > 0)
        ui->pieceLabel->setText(ConversionReport::assembling(m_assembled, m_assemblyTotal));
    else if (!m_cancelling)
        ui->pieceLabel->setText(m_count > 0 ? ConversionReport::piece(m_index, m_count)
                                            : QString());
    ui->fileLabel->setText(
        m_file.isEmpty() ? QString() : ConversionReport::writing(QFileInfo(m_file).fileName()));
    QStringList names;
    for (const QString &path : std::as_const(m_waiting))
        names.append(QFileInfo(path).fileName());
    ui->waitingLabel->setText(names.isEmpty() ? QString() : ConversionReport::waiting(names));
    ui->waitingLabel->setVisible(!names.isEmpty());
    ui->resultsLabel->setText(m_bookResults.isEmpty() ? QString()
                                                      : ConversionReport::doneHeading() + u'\n' +
                                                            m_bookResults.join(u'\n'));
    ui->resultsLabel->setVisible(!m_bookResults.isEmpty());
    // Comes before fitHeight(), so the height is measured with the time text in place.
    updateTime();
    fitHeight();
}

void ProgressWindow::fitHeight()
{
    QLayout *lines = layout();
    // Lines may just have been shown or hidden; the layout has to take that in before its heights
    // are asked for.
    lines->activate();
    // Wrapped labels need more height in a narrower window, so the height is then worked out for
    // the present width.
    const int height = lines->hasHeightForWidth() ? lines->totalHeightForWidth(width())
                                                  : lines->totalSizeHint().height();
    resize(width(), height);
}

} // namespace veltrano
