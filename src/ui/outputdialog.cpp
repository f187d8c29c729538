// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/outputdialog.h"

#include "conversion/audiotags.h"
#include "conversion/m4bformat.h"
#include "conversion/opusformat.h"
#include "platform/settings.h"
#include "ui/veltranoapplication.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>

namespace veltrano {

namespace {

// The lowest bitrate --bitrate takes; the spin box shows the format's
// default one step below it.
constexpr int LowestKbps = 16;
// A multiple of 16 itself, so stepping up ends exactly on it.
constexpr int HighestKbps = 320;

// Steps by 16 kb/s to the next multiple of 16, whatever was typed; one step
// below 16 is the format's own bitrate.
class KbpsBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;
    // Handles the arrows and keys alike: steps is +1 or -1 for a single step, and larger for a
    // page step.
    void stepBy(int steps) override
    {
        // The value one below LowestKbps stands for the format's own bitrate and counts as 0 here,
        // so one step up from it gives 16.
        const int now = value() < LowestKbps ? 0 : value();
        // The division drops the remainder, so a step up from 100 goes to (6 + 1) * 16 = 112.
        int next = (now / 16 + steps) * 16;
        // Going down, that dropped remainder has already moved part of a step: from 100, (6 - 1) *
        // 16 = 80 would skip 96, so one 16 is given back. From 96 itself the result is 80 and
        // needs no correction.
        if (steps < 0 && now % 16 != 0)
            next += 16;
        // A step down from 16 gives 0, which becomes the minimum, 15, shown as the format's own
        // bitrate; a step up from 320 gives 336 and stays at 320.
        setValue(std::clamp(next, minimum(), maximum()));
    }
};

// The folder settings are lists of no or one path. A failed read and an empty list both come out
// as an empty string, which means no folder chosen.
QString firstOf(const Result<QStringList> &list)
{
    return list && !list->isEmpty() ? list->constFirst() : QString();
}

} // namespace

// Never fails: a setting that cannot be read falls back to 0 or to an empty path.
OutputChoices OutputChoices::stored()
{
    OutputChoices choices;
    // These numbers are what store() writes, so the two must change together. 0 or an unknown
    // number leaves the place as OutputChoices starts with it.
    switch (Settings::read(settings::OutputPlace).valueOr(0)) {
    case 1:
        choices.place = Place::Folder;
        break;
    case 2:
        choices.place = Place::Library;
        break;
    default:
        break;
    }
    choices.folder = firstOf(Settings::read(settings::OutputFolder));
    choices.library = firstOf(Settings::read(settings::LibraryFolder));
    const int kbps = Settings::read(settings::OutputBitrate).valueOr(0);
    // Anything below the lowest bitrate becomes 0, the one value that means the format's own.
    choices.bitrateKbps = kbps >= LowestKbps ? kbps : 0;
    return choices;
}

// The four writes are all made while the list is built, before the loop looks at the first result.
// A failed one therefore does not hold back the others, and the first failure in this order is
// returned.
Result<void> OutputChoices::store() const
{
    const int where = place == Place::Folder ? 1 : place == Place::Library ? 2 : 0;
    for (const Result<void> &written :
         {Settings::write(settings::OutputPlace, where),
          Settings::write(settings::OutputFolder,
                          folder.isEmpty() ? QStringList() : QStringList{folder}),
          Settings::write(settings::LibraryFolder,
                          library.isEmpty() ? QStringList() : QStringList{library}),
          Settings::write(settings::OutputBitrate, bitrateKbps)}) {
        if (!written)
            return written;
    }
    return {};
}

// Empty for a place beside the book, even when a folder or library path is still remembered.
QString OutputChoices::chosenFolder() const
{
    switch (place) {
    case Place::Folder:
        return folder;
    case Place::Library:
        return library;
    case Place::BesideBook:
        break;
    }
    return {};
}

Result<void> OutputChoices::checkFolder() const
{
    // The remembered paths are not used for this place, so a missing one must not stop a
    // conversion.
    if (place == Place::BesideBook)
        return {};
    const QString chosen = chosenFolder();
    if (chosen.trimmed().isEmpty())
        return Error{QCoreApplication::translate(
            "veltrano::OutputDialog", "No folder is chosen for the files. Choose one in Options, "
                                      "Output...; nothing was written.")};
    const QString shown = QDir::toNativeSeparators(chosen);
    // Also refuses a path that leads to a file rather than a folder.
    if (!QFileInfo(chosen).isDir())
        return Error{QCoreApplication::translate(
                         "veltrano::OutputDialog",
                         "The folder %1 does not exist. Choose another one in Options, "
                         "Output...; nothing was written.")
                         .arg(shown)};
    // A file made and removed at once says what the folder's permissions
    // alone do not (a read-only disk, a folder the administrator may not
    // write either).
    QTemporaryFile probe(QDir(chosen).filePath(QStringLiteral(".veltrano-probe-XXXXXX")));
    // Opening is what creates the file, with unique characters in place of the X's; the destructor
    // removes it when the function returns.
    if (!probe.open())
        return Error{
            QCoreApplication::translate("veltrano::OutputDialog",
                                        "The folder %1 cannot be written to. Choose another one in "
                                        "Options, Output...; nothing was written.")
                .arg(shown)};
    return {};
}

// Has three outcomes: an error, no place (beside the book or in a plain folder), or the library
// place, which finishLibraryBook() takes. On an error the request's base folder and name are
// unchanged, though its bitrate may already be set.
Result<std::optional<LibraryPlace>> OutputChoices::apply(ConversionRequest &request) const
{
    // With 0 the request keeps the bitrate it came with.
    if (bitrateKbps >= LowestKbps)
        request.bitrateKbps = bitrateKbps;
    if (place == Place::BesideBook)
        return std::optional<LibraryPlace>();
    if (const Result<void> usable = checkFolder(); !usable)
        return Error{usable.error()};
    if (place == Place::Folder) {
        // Made absolute, so that a relative path is resolved against the current directory now and
        // not at some later point.
        request.baseFolder = QDir(folder).absolutePath();
        return std::optional<LibraryPlace>();
    }
    // A text typed in the window has no title to name its folder: the name
    // box does, as it does beside the book.
    const bool typed = request.source.isEmpty() && request.book.title.trimmed().isEmpty();
    Result<LibraryPlace> found =
        library::placeBook(library, request.book, request.source, request.text,
                           typed ? request.voiceFileName : QString());
    if (!found)
        return Error{found.error()};
    const LibraryPlace where = *found;
    // Makes only the folders above the book's own, with any missing levels; folders that already
    // exist count as success.
    if (!QDir().mkpath(where.parent))
        return Error{
            QCoreApplication::translate("veltrano::OutputDialog",
                                        "Cannot create the folder %1; nothing was written.")
                .arg(QDir::toNativeSeparators(where.parent))};
    // Checked before the request is pointed at this folder, so a refusal leaves the files found
    // there as they are.
    const QStringList foreign = library::foreignSidecars(where.folder());
    if (!foreign.isEmpty())
        return Error{
            QCoreApplication::translate(
                "veltrano::OutputDialog",
                "The folder %1 holds files not made for this book (%2); nothing "
                "was written.")
                .arg(QDir::toNativeSeparators(where.folder()), foreign.join(QStringLiteral(", ")))};
    // The place is handed over in two parts, parent folder and name. The name replaces the
    // request's own, which placeBook() may have needed above for a typed text, so this has to come
    // after it.
    request.baseFolder = where.parent;
    request.voiceFileName = where.name;
    return std::optional<LibraryPlace>(where);
}

// For the place apply() returned. A request without a voice gives an empty narrator.
Result<void> OutputChoices::finishLibraryBook(const LibraryPlace &place,
                                              const ConversionRequest &request)
{
    return library::finishBook(place, request.book,
                               request.voice.isNull() ? QString() : narratorName(request.voice),
                               false);
}

OutputDialog::OutputDialog(QWidget *parent)
    : QDialog(parent), m_besideBook(new QRadioButton(this)), m_folder(new QRadioButton(this)),
      m_library(new QRadioButton(this)), m_folderEdit(new QLineEdit(this)),
      m_libraryEdit(new QLineEdit(this)), m_folderButton(new QPushButton(this)),
      m_libraryButton(new QPushButton(this)), m_bitrate(new KbpsBox(this))
{
    setObjectName(QStringLiteral("OutputDialog"));
    setWindowTitle(tr("Output"));
    m_besideBook->setObjectName(QStringLiteral("besideBookChoice"));
    m_folder->setObjectName(QStringLiteral("folderChoice"));
    m_library->setObjectName(QStringLiteral("libraryChoice"));
    m_folderEdit->setObjectName(QStringLiteral("folderEdit"));
    m_libraryEdit->setObjectName(QStringLiteral("libraryEdit"));
    m_folderButton->setObjectName(QStringLiteral("folderButton"));
    m_libraryButton->setObjectName(QStringLiteral("libraryButton"));
    m_bitrate->setObjectName(QStringLiteral("bitrateBox"));

    m_besideBook->setText(tr("&Beside the book, in a folder of its name"));
    m_folder->setText(tr("In this &folder:"));
    m_library->setText(tr("In this &library, as Author/Series/Title with the book's details:"));
    m_folderButton->setText(tr("C&hoose..."));
    m_libraryButton->setText(tr("Ch&oose..."));
    m_folderEdit->setAccessibleName(tr("Folder for the files"));
    m_libraryEdit->setAccessibleName(tr("Library folder"));
    m_folderButton->setAccessibleName(tr("Choose the folder for the files"));
    m_libraryButton->setAccessibleName(tr("Choose the library folder"));

    auto *layout = new QVBoxLayout(this);
    auto *where = new QGroupBox(tr("Where the files go"), this);
    // Adding a widget to this layout makes the group box its parent. The three radio buttons then
    // share one parent, which is what makes them exclude each other.
    auto *grid = new QGridLayout(where);
    grid->addWidget(m_besideBook, 0, 0, 1, 2);
    grid->addWidget(m_folder, 1, 0, 1, 2);
    grid->addWidget(m_folderEdit, 2, 0);
    grid->addWidget(m_folderButton, 2, 1);
    grid->addWidget(m_library, 3, 0, 1, 2);
    grid->addWidget(m_libraryEdit, 4, 0);
    grid->addWidget(m_libraryButton, 4, 1);
    layout->addWidget(where);

    // The range starts one below the lowest bitrate, because a spin box shows its special text
    // only at its minimum. So 15 reads as the format's own bitrate.
    m_bitrate->setRange(LowestKbps - 1, HighestKbps);
    m_bitrate->setSuffix(QStringLiteral(" kbps"));
    m_bitrate->setSpecialValueText(tr("The format's own (M4B %1, Opus %2 kbps)")
                                       .arg(M4bFormat::DefaultBitrate / 1000)
                                       .arg(OpusFormat::DefaultBitrate / 1000));
    auto *form = new QFormLayout;
    // A number needs no room of its own beyond its box.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(tr("Bi&trate of M4B and Opus:"), m_bitrate);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK only closes the dialog: edit() stores the choices, and neither step checks the folder,
    // which apply() does.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // A change of choice fires twice, for the button switched off and the one switched on;
    // updateEnabled() reads the buttons' state afresh, so the repeat does no harm.
    for (QRadioButton *choice : {m_besideBook, m_folder, m_library})
        connect(choice, &QRadioButton::toggled, this, &OutputDialog::updateEnabled);
    connect(m_folderButton, &QPushButton::clicked, this, [this] { chooseFolder(m_folderEdit); });
    connect(m_libraryButton, &QPushButton::clicked, this, [this] { chooseFolder(m_libraryEdit); });
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    // Comes after the range is set, since a spin box clamps each value to the range it has at that
    // moment.
    setChoices(OutputChoices());
}

// Fills in both paths whatever the place, so the one not in use is still there when the user
// switches to it.
void OutputDialog::setChoices(const OutputChoices &choices)
{
    m_besideBook->setChecked(choices.place == OutputChoices::Place::BesideBook);
    m_folder->setChecked(choices.place == OutputChoices::Place::Folder);
    m_library->setChecked(choices.place == OutputChoices::Place::Library);
    m_folderEdit->setText(QDir::toNativeSeparators(choices.folder));
    m_libraryEdit->setText(QDir::toNativeSeparators(choices.library));
    // 0 is shown as 15, the special text; 64 is shown as it is. choices() turns 15 back into 0.
    m_bitrate->setValue(choices.bitrateKbps >= LowestKbps ? choices.bitrateKbps : LowestKbps - 1);
    // The buttons signal only a change, so the fields are also brought into line here when the
    // place stays the same.
    updateEnabled();
}

// The reverse of setChoices(). The path of a disabled field is returned too, so storing does not
// lose it.
OutputChoices OutputDialog::choices() const
{
    OutputChoices choices;
    if (m_folder->isChecked())
        choices.place = OutputChoices::Place::Folder;
    else if (m_library->isChecked())
        choices.place = OutputChoices::Place::Library;
    choices.folder = QDir::fromNativeSeparators(m_folderEdit->text().trimmed());
    choices.library = QDir::fromNativeSeparators(m_libraryEdit->text().trimmed());
    choices.bitrateKbps = m_bitrate->value() >= LowestKbps ? m_bitrate->value() : 0;
    return choices;
}

// With the place beside the book both rows are disabled; their texts stay.
void OutputDialog::updateEnabled()
{
    m_folderEdit->setEnabled(m_folder->isChecked());
    m_folderButton->setEnabled(m_folder->isChecked());
    m_libraryEdit->setEnabled(m_library->isChecked());
    m_libraryButton->setEnabled(m_library->isChecked());
}

// Serves both buttons: the field passed in gives the title and the starting folder, and receives
// the result.
void OutputDialog::chooseFolder(QLineEdit *edit)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, edit == m_folderEdit ? tr("Folder for the files") : tr("Library folder"),
        QDir::fromNativeSeparators(edit->text()));
    // A cancelled dialog returns an empty string, which must not wipe the path already there.
    if (!chosen.isEmpty())
        edit->setText(QDir::toNativeSeparators(chosen));
}

// True only when the user pressed OK and all the settings were written. Cancel and a failed write
// both give false, but only the failure shows a message.
bool OutputDialog::edit(QWidget *parent)
{
    OutputDialog dialog(parent);
    dialog.setChoices(OutputChoices::stored());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const Result<void> stored = dialog.choices().store();
    if (!stored)
        VeltranoApplication::showError(stored.error());
    return stored.ok();
}

} // namespace veltrano
