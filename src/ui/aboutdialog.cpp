// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/aboutdialog.h"

#include "ui/projectinfo.h"
#include "ui_aboutdialog.h"

#include <QDesktopServices>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QSvgRenderer>
#include <QTimer>

// The artwork lives in the static ui library; its resources must be pulled in
// by hand or the linker drops them.
static void initCreditsResources()
{
    // The macro declares a function of the resource system and fails to link from within a
    // namespace, hence a global function that the constructor calls.
    Q_INIT_RESOURCE(credits);
}

namespace veltrano {

namespace {

// Milliseconds between pictures; the ring of four comes round in 14 seconds when nobody clicks.
constexpr int pictureInterval = 3500;
// The splash cuts off the strip that holds the button.
constexpr int splashCut = 28;

// Used both for the dialog and for the base of the quotes pane, which must match for the pane to
// look borderless in colour.
const QColor silver(0xC0, 0xC0, 0xC0);

// Renders an SVG at its design size, sharp on high-density screens.
QPixmap renderSvg(const QString &path, QSize size, qreal ratio)
{
    // Scaled up to device pixels: a 32 by 32 picture at ratio 2 is drawn on 64 by 64.
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    // With no target rectangle given, the SVG is stretched over the whole pixmap, so the size
    // passed in decides the proportions.
    renderer.render(&painter);
    // Painting is ended before the pixmap is altered and returned, as an active painter still
    // holds on to it.
    painter.end();
    // Labels the bitmap with its density, so 64 by 64 pixels at ratio 2 take up 32 by 32 in the
    // layout. Set before painting, it would change the painter's coordinates.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QFont comicFont(int pixels, bool bold)
{
    QFont font;
    // Families are tried in order, so the second one serves where the first is not installed.
    font.setFamilies({QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString quotesText()
{
    // Both markers carry the same number and are filled by the single argument, a run of 31
    // dashes.
    const QString separator = QStringLiteral("\n\n%1\n%1\n\n").arg(QString(31, u'-'));
    const QStringList blocks = {
        QStringLiteral("«Una veu que llegeix\n"
                       "obre una finestra a qui\n"
                       "no pot llegir amb els ulls.\n"
                       "Que no es tanqui mai.»\n"
                       "Girona, 26 de gener de 2007"),
        QStringLiteral("\"Begin at the beginning,\"\n"
                       "the King said, very gravely,\n"
                       "\"and go on till you come\n"
                       "to the end: then stop.\"\n"
                       "Lewis Carroll,\n"
                       "Alice's Adventures in Wonderland"),
        QStringLiteral("Si el món ja és tan formós, Senyor, si es mira\n"
                       "amb la pau vostra a dins de l'ull nostre,\n"
                       "què més ens podeu dar en una altra vida?\n"
                       "Joan Maragall,\n"
                       "«Cant espiritual»,\n"
                       "Seqüències"),
        QStringLiteral("El projecte Veltrano vol ajudar\n"
                       "les persones amb discapacitat\n"
                       "a fer servir l'ordinador:\n"
                       "reconeixement de la parla per\n"
                       "donar ordres amb la veu,\n"
                       "lectura en veu alta de pàgines\n"
                       "web amb síntesi de veu,\n"
                       "control de tot l'ordinador\n"
                       "només amb el ratolí\n"
                       "i teclats d'escombratge per a\n"
                       "qui només pot prémer un botó.\n"
                       "Perquè la tecnologia ha de\n"
                       "servir a tothom, sense deixar\n"
                       "ningú enrere."),
        QStringLiteral("«La intel·ligència no és\n"
                       "saber moltes coses, sinó\n"
                       "saber trobar el camí quan\n"
                       "no en saps cap.»\n"
                       "Zumbel"),
        QStringLiteral("«Poco a poco\n"
                       "se va lejos.»\n"
                       "Anónimo"),
    };
    // The blocks carry no trailing line break of their own; the spacing between two quotations
    // comes entirely from the separator.
    return blocks.join(separator);
}

} // namespace

void AboutDialog::changeEvent(QEvent *event)
{
    // The credits follow the interface language.
    if (event->type() == QEvent::LanguageChange && ui)
        ui->retranslateUi(this);
    // Passed on for every kind of change, including language, because the base class also reacts
    // to such events, for instance to font and style changes.
    QDialog::changeEvent(event);
}

// A static member, so replacing it affects every dialog, including those already open.
// openAuthorSite() accepts an empty one.
std::function<void(const QUrl &)> AboutDialog::openUrl = [](const QUrl &url) {
    QDesktopServices::openUrl(url);
};

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::AboutDialog>())
{
    // Registers the artwork before anything below asks for a :/credits path; a lookup made earlier
    // would find nothing.
    initCreditsResources();
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Width and height are pinned, so the user cannot resize the window; beginSplash() and
    // endSplash() change the height by pinning it again.
    setFixedSize(305, 385);
    setCursor(Qt::PointingHandCursor);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, silver);
    pal.setColor(QPalette::Button, silver);
    // Children take these colours over unless they set their own, as the labels and the quotes
    // pane do in setupFonts().
    setPalette(pal);
    setAutoFillBackground(true);

    // The address is written as people say it; the full one is the hint and the link.
    const QUrl web(QString::fromUtf8(projectinfo::webAddress));
    // The label shows just the host part of the address. Both markers are replaced in one step, so
    // text inserted for the first is not searched for the second.
    ui->copyrightLabel->setText(
        QStringLiteral("%1 - %2").arg(QString::fromUtf8(projectinfo::authorName), web.host()));
    ui->copyrightLabel->setToolTip(QString::fromUtf8(projectinfo::webAddress));
    ui->productNameLabel->setToolTip(QString::fromUtf8(projectinfo::zumbelAddress));

    setupFonts();
    setupArtwork();

    ui->quotesEdit->setPlainText(quotesText());
    // Lines wrap at the pane's edge, so nothing runs out of sight with the horizontal scroll bar
    // switched off.
    ui->quotesEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ui->quotesEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    ui->okButton->setIcon(QIcon(QStringLiteral(":/credits/art/ok.svg")));
    ui->okButton->setIconSize(QSize(16, 16));
    ui->okButton->setDefault(true);
    // Goes through accept() to done(), so the button needs no timer handling of its own.
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Deleted with the dialog, its parent. It stays idle until showEvent() starts it.
    m_pictureTimer = new QTimer(this);
    m_pictureTimer->setObjectName(QStringLiteral("pictureTimer"));
    m_pictureTimer->setInterval(pictureInterval);
    connect(m_pictureTimer, &QTimer::timeout, this, &AboutDialog::showNextPicture);

    // Every picture, label, the bevel and both panels report their clicks here;
    // the one Qt finds topmost under the mouse is the one that gets the click.
    const QList<QWidget *> clickable = {
        ui->clownImage,     ui->upperPanel,       ui->lowerPanel,
        ui->earImage,       ui->productNameLabel, ui->versionLabel,
        ui->copyrightLabel, ui->commentsLabel,    ui->bevel,
        ui->computerImage,  ui->titleImage,       ui->zumbelImage,
        ui->quelvoImage,    ui->lirenaImage,      ui->intelligenceImage};
    // From here on a press on any of these fifteen widgets reaches eventFilter() first; the button
    // and the quotes pane are left out and keep their normal mouse behaviour.
    for (QWidget *widget : clickable)
        widget->installEventFilter(this);

    ui->quotesEdit->setReadOnly(true);
    // Puts the keyboard on the button rather than on the text pane, so the space bar or Enter
    // closes the dialog straight away.
    ui->okButton->setFocus();
}

// Defaulted here and not in the class, since deleting the form through unique_ptr requires its
// full definition.
AboutDialog::~AboutDialog() = default;

void AboutDialog::setupFonts()
{
    // Starts from the palette the widget already has and replaces the text colour alone.
    const auto colour = [](QWidget *widget, QColor c) {
        QPalette pal = widget->palette();
        pal.setColor(QPalette::WindowText, c);
        widget->setPalette(pal);
    };
    ui->productNameLabel->setFont(comicFont(32, true));
    colour(ui->productNameLabel, QColor(0x00, 0x80, 0x00));
    ui->versionLabel->setFont(comicFont(11, true));
    colour(ui->versionLabel, Qt::black);
    ui->copyrightLabel->setFont(comicFont(12, false));
    colour(ui->copyrightLabel, Qt::black);
    ui->commentsLabel->setFont(comicFont(11, true));
    colour(ui->commentsLabel, QColor(0x80, 0x80, 0x80));

    ui->quotesEdit->setFont(comicFont(13, true));
    QPalette quotes = ui->quotesEdit->palette();
    // A text pane paints its background with Base and its text with Text, unlike the labels, which
    // use WindowText.
    quotes.setColor(QPalette::Base, silver);
    quotes.setColor(QPalette::Text, Qt::black);
    ui->quotesEdit->setPalette(quotes);

    QFont button;
    button.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    button.setPixelSize(11);
    button.setBold(true);
    ui->okButton->setFont(button);
}

void AboutDialog::setupArtwork()
{
    // The density is taken once and shared by all pictures, which are drawn here and not again on
    // later shows.
    const qreal ratio = devicePixelRatioF();
    const auto art = [ratio](const char *name, QSize size) {
        return renderSvg(QStringLiteral(":/credits/art/%1.svg").arg(QLatin1String(name)), size,
                         ratio);
    };
    ui->titleImage->setPixmap(art("titol", {200, 50}));
    // The ear is wider than its frame and is cut to it, like the computer beside it.
    ui->earImage->setPixmap(art("orella", {39, 33}));
    ui->computerImage->setPixmap(art("ordinador", {32, 32}));
    ui->quelvoImage->setPixmap(art("quelvo", {226, 131}));
    ui->zumbelImage->setPixmap(art("zumbel", {226, 131}));
    ui->lirenaImage->setPixmap(art("lirena", {150, 125}));
    ui->intelligenceImage->setPixmap(art("inteligencia", {242, 131}));
    ui->clownImage->setPixmap(art("pallasso", {172, 338}));
}

QPushButton *AboutDialog::okButton() const
{
    return ui->okButton;
}

bool AboutDialog::isTimerActive() const
{
    return m_pictureTimer->isActive();
}

void AboutDialog::setTimerInterval(int milliseconds)
{
    // If the timer is running, its wait starts over with the new value.
    m_pictureTimer->setInterval(milliseconds);
}

void AboutDialog::beginSplash()
{
    // Remembers the full height for endSplash(), which depends on this call having come first: 385
    // is cut to 357 and later restored.
    m_heightBeforeSplash = height();
    ui->okButton->hide();
    setFixedHeight(m_heightBeforeSplash - splashCut);
    show();
    // show() has just started the timer through showEvent(), so the stop comes last; during the
    // splash the first picture stays put.
    m_pictureTimer->stop();
}

void AboutDialog::endSplash()
{
    // Does not pass through done(), but the timer is already idle since beginSplash(). The next
    // show() starts it.
    hide();
    setFixedHeight(m_heightBeforeSplash);
    ui->okButton->show();
}

void AboutDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown again over the main window even where no window manager raises
    // newly mapped windows (the dialog was first mapped before it).
    raise();
    activateWindow();
    // Limits the start to shows requested by the program; a window restored by the window system
    // keeps its timer as it was.
    if (!event->spontaneous())
        m_pictureTimer->start();
}

void AboutDialog::done(int result)
{
    // The common end of accepting and rejecting. A later show starts the timer again, while the
    // picture on view is kept.
    m_pictureTimer->stop();
    QDialog::done(result);
}

void AboutDialog::keyPressEvent(QKeyEvent *event)
{
    // There is no cancel button: Esc leaves the dialog open.
    if (event->matches(QKeySequence::Cancel)) {
        // Consumed here, because the base class answers this key by rejecting the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The dialog records itself as the pressed object, so a release over bare background can
        // be told from one that began on a child.
        m_pressed = this;
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void AboutDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The release arrives here even when the pointer has left the window, so the position is
        // tested as well as the starting point.
        const bool click = m_pressed == this && rect().contains(event->position().toPoint());
        m_pressed = nullptr;
        if (click)
            toggleQuotes();
        event->accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A fast double click arrives as press, release, double click, release. Counting the third as
    // a press yields two clicks, so two pictures go by.
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // Taken even by controls without a handler, so the panel beneath
        // never sees a click aimed at a picture or label.
        m_pressed = watched;
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // The filter is installed on widgets alone, which is what allows the static cast.
        auto *widget = static_cast<QWidget *>(watched);
        const bool click =
            m_pressed == watched && widget->rect().contains(mouse->position().toPoint());
        // Reset whether or not the release counts, so each press can produce one click at most.
        m_pressed = nullptr;
        if (click)
            dispatchClick(watched);
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::dispatchClick(QObject *target)
{
    // Compares pointers, so the action depends on which widget was clicked and not on its name or
    // type.
    if (target == ui->upperPanel || target == ui->titleImage || target == ui->versionLabel)
        showClown();
    else if (target == ui->lowerPanel)
        toggleQuotes();
    else if (target == ui->clownImage)
        hideClown();
    else if (target == ui->quelvoImage || target == ui->zumbelImage ||
             target == ui->intelligenceImage || target == ui->lirenaImage)
        advancePicture(static_cast<QLabel *>(target));
    else if (target == ui->productNameLabel || target == ui->copyrightLabel)
        openAuthorSite();
    // commentsLabel, earImage, computerImage and bevel take the click and do nothing.
}

void AboutDialog::toggleQuotes()
{
    // Toggles by the pane's own hidden flag, which stays meaningful while a parent is hidden.
    ui->quotesEdit->setVisible(ui->quotesEdit->isHidden());
}

void AboutDialog::showClown()
{
    ui->upperPanel->hide();
    ui->lowerPanel->hide();
    ui->clownImage->show();
}

// Undoes showClown(). The panels' children keep their own hidden flags meanwhile, so each returns
// in the state it has by then.
void AboutDialog::hideClown()
{
    ui->clownImage->hide();
    ui->upperPanel->show();
    ui->lowerPanel->show();
}

QLabel *AboutDialog::successorOf(QLabel *picture) const
{
    if (picture == ui->zumbelImage)
        return ui->intelligenceImage;
    if (picture == ui->intelligenceImage)
        return ui->lirenaImage;
    if (picture == ui->lirenaImage)
        return ui->quelvoImage;
    // The Quelvo picture ends the ring and leads back to the Zumbel one; a label that is not in
    // the ring would lead there too.
    return ui->zumbelImage;
}

// The one step shared by clicks and the timer. Hiding the current picture and showing its
// successor keeps exactly one on view, provided that one was.
void AboutDialog::advancePicture(QLabel *picture)
{
    picture->hide();
    successorOf(picture)->show();
}

void AboutDialog::showNextPicture()
{
    // isHidden() is the control's own flag: the pictures keep stepping while the
    // quotes or the clown cover them, and while the dialog itself is hidden.
    for (QLabel *picture :
         {ui->zumbelImage, ui->intelligenceImage, ui->lirenaImage, ui->quelvoImage}) {
        if (!picture->isHidden()) {
            advancePicture(picture);
            // Stops after one step. From the Lirena picture, going on would find the Quelvo one
            // just shown and move to Zumbel within the same tick.
            break;
        }
    }
    // The small pair alternates once per tick whatever happened above; clicks on the large
    // pictures do not affect it.
    if (!ui->computerImage->isHidden()) {
        ui->computerImage->hide();
        ui->earImage->show();
    } else {
        ui->computerImage->show();
        ui->earImage->hide();
    }
}

void AboutDialog::openAuthorSite()
{
    // An empty function object would throw when called, so it is tested first.
    if (openUrl)
        openUrl(QUrl(QString::fromUtf8(projectinfo::webAddress)));
}

} // namespace veltrano
