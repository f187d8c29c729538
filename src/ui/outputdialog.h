// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/conversionrequest.h"
#include "conversion/librarylayout.h"
#include "platform/result.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace veltrano {

// Where the window's conversions put their files, and how many kilobits per
// second a book in one M4B or Opus file gets; kept in the settings.
struct OutputChoices
{
    enum class Place { BesideBook, Folder, Library };
    Place place = Place::BesideBook;
    QString folder;      // Place::Folder
    QString library;     // Place::Library
    int bitrateKbps = 0; // 0: the format's default

    static OutputChoices stored();
    Result<void> store() const;

    // The folder the files go into for Folder, or the library's root; empty
    // beside the book.
    QString chosenFolder() const;
    // Whether the chosen folder is there and may be written to; otherwise
    // why not, in the user's language. Beside the book there is nothing to
    // check.
    Result<void> checkFolder() const;
    // Turns a request built for the folder beside the book into one for
    // these choices: the chosen folder or the book's library place (its
    // parent folders made; a typed text goes under its name box's name),
    // and the bitrate. For the library, the place is
    // returned, for its sidecars once the audio is there; a library folder
    // holding sidecars the program did not write is refused, nothing
    // written.
    Result<std::optional<LibraryPlace>> apply(ConversionRequest &request) const;
    // After the audio of a book placed in the library: its sidecar files.
    static Result<void> finishLibraryBook(const LibraryPlace &place,
                                          const ConversionRequest &request);
};

// The dialog of the Options menu that chooses them.
class OutputDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OutputDialog(QWidget *parent = nullptr);

    void setChoices(const OutputChoices &choices);
    OutputChoices choices() const;

    // Shows the stored choices and stores what is accepted; false when the
    // dialog was cancelled or the settings could not be written (said).
    static bool edit(QWidget *parent);

private:
    void updateEnabled();
    void chooseFolder(QLineEdit *edit);

    QRadioButton *m_besideBook;
    QRadioButton *m_folder;
    QRadioButton *m_library;
    QLineEdit *m_folderEdit;
    QLineEdit *m_libraryEdit;
    QPushButton *m_folderButton;
    QPushButton *m_libraryButton;
    QSpinBox *m_bitrate;
};

} // namespace veltrano
