// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;

namespace veltrano {

namespace Ui {
class ProgressWindow;
}

// The working window: shows a running conversion (output name, piece i of n,
// a bar over the characters done, elapsed time and time left, the file being
// written, the files waiting) and offers Cancel (Esc or closing it too).
class ProgressWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget *parent = nullptr);
    ~ProgressWindow() override;

    // A conversion into the folder `name` begins: everything starts afresh
    // and the window is shown.
    void begin(const QString &name);
    void setPiece(int index, int count);
    void setCharacters(qsizetype done, qsizetype total);
    // A piece of `characterCount` characters was kept from an earlier run:
    // it counts as done, but not as spoken when the time left is reckoned.
    void pieceKept(qsizetype characterCount);
    void setFile(const QString &path);
    // The last step of a book of one file: `done` of its `total` pieces are
    // put together; the bar follows them.
    void setAssembling(int done, int total);
    // The files handed over that wait for their turn (shown by name).
    void setWaiting(const QStringList &paths);
    // The books of the window's queue done so far, a line each ("name:
    // result").
    void setBookResults(const QStringList &lines);
    // The conversion is over: says so (for screen readers too) and hides;
    // with the folder its files went into, it stays, names the folder and
    // offers to open it, and Cancel becomes Close.
    void finish(const QString &folder = {});

    // Replaces the clock of the elapsed time (milliseconds since begin()).
    // An empty hook puts the real clock back.
    using ClockHook = std::function<qint64()>;
    static void setClockHook(ClockHook hook);

signals:
    void cancelRequested();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateTime();
    qint64 elapsedMs() const;
    void retranslate();
    // As tall as its lines need at its width: no empty band above Cancel,
    // whichever lines are shown.
    void fitHeight();

    std::unique_ptr<Ui::ProgressWindow> ui;
    QTimer *m_clockTimer;
    QElapsedTimer m_clock;
    QString m_name;
    QString m_file;
    // The folder of a finished conversion, while the window names it.
    QString m_folder;
    QStringList m_waiting;
    QStringList m_bookResults;
    int m_index = -1;
    int m_count = 0;
    qsizetype m_done = 0;
    qsizetype m_total = 0;
    // Characters of the pieces kept from an earlier run.
    qsizetype m_kept = 0;
    int m_assembled = 0;
    int m_assemblyTotal = 0;
    bool m_cancelling = false;
};

} // namespace veltrano
