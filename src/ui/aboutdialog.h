// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace veltrano {

namespace Ui {
class AboutDialog;
}

// The credits dialog. Created once at start-up and kept, so whatever the user
// or the picture timer left on screen is still there at the next opening.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    // Opens a web address; replaced by tests so nothing is launched.
    static std::function<void(const QUrl &)> openUrl;

    // The start-up splash: shows the dialog without its button strip and
    // without the picture timer, and gives both back afterwards. Between the two
    // calls the caller keeps the event loop turning.
    void beginSplash();
    void endSplash();

    QPushButton *okButton() const;
    QTimer *pictureTimer() const { return m_pictureTimer; }
    bool isTimerActive() const;
    // 3500 ms normally; tests shorten it.
    void setTimerInterval(int milliseconds);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void done(int result) override;

private slots:
    // Steps the lower panel's picture and swaps the ear and computer icons.
    void showNextPicture();

private:
    void toggleQuotes();
    void showClown();
    void hideClown();
    // Hides the lower panel's picture and shows the next one.
    void advancePicture(QLabel *picture);
    void openAuthorSite();

    void setupArtwork();
    void setupFonts();
    void dispatchClick(QObject *target);
    // Lower-panel pictures in the order the timer looks at them.
    QLabel *successorOf(QLabel *picture) const;

    std::unique_ptr<Ui::AboutDialog> ui;
    QTimer *m_pictureTimer = nullptr;
    // The control that took the last press; a click needs press and release on it.
    QObject *m_pressed = nullptr;
    int m_heightBeforeSplash = 0;
};

} // namespace veltrano
