/*
 * Shows a small fixed-size credits window that can also serve as a splash screen, with rotating
 * pictures and a text pane of quotations. The constructor fills the generated form, draws the SVG
 * artwork and installs the dialog as event filter on its clickable children. A left click is
 * recognised by pairing press and release through m_pressed, then routed by the identity of the
 * widget to its handler. The hidden flags of the widgets are the whole state of the picture cycle,
 * so the timer and the clicks can both advance it. beginSplash() must come before endSplash(),
 * which restores the height saved by the former.
 */
#include "ui/aboutbox.h"

#include "ui/projectinfo.h"
#include "ui_aboutbox.h"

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
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this helper stays at global scope,
    // ahead of the veltrano block.
    Q_INIT_RESOURCE(credits);
}

namespace veltrano {

namespace {

// In milliseconds, as QTimer takes it: a new picture every 3.5 seconds.
constexpr int pictureInterval = 3500;
// The splash cuts off the strip that holds the button.
constexpr int splashCut = 28;

const QColor silver(0xC0, 0xC0, 0xC0);

// Renders an SVG at its design size, sharp on high-density screens.
QPixmap renderSvg(const QString &path, QSize size, qreal ratio)
{
    // The bitmap is sized in physical pixels: 200 by 50 at a ratio of 1.5 gives 300 by 75.
    QPixmap pixmap(size * ratio);
    // A new pixmap starts with undefined contents, so it is cleared before the SVG is drawn over
    // it.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    // Set after painting, so that the drawing filled the physical pixels. From here on Qt lays the
    // 300 by 75 bitmap out as 200 by 50 again.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QFont comicFont(int pixels, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    // Pixels rather than points: the text then keeps its proportion to the fixed window whatever
    // the DPI setting of the screen.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString memoText()
{
    // One arg() call fills both %1 markers, which gives two rows of 31 dashes with a blank line
    // above and below.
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
    // The separator goes between blocks and not around them: six blocks get five separators.
    return blocks.join(separator);
}

} // namespace

// Shared by all instances and held as a function object, so another callable can take the place of
// the desktop's URL handler.
std::function<void(const QUrl &)> TAboutBox::openUrl = [](const QUrl &url) {
    QDesktopServices::openUrl(url);
};

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>())
{
    // Must run before the artwork and the button icon are loaded, because both are read from
    // :/credits.
    initCreditsResources();
    ui->setupUi(this);
    // Replaces the whole set of window flags. It is done before the dialog is ever shown, since
    // changing the flags of a visible window hides it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(305, 385);
    setCursor(Qt::PointingHandCursor);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, silver);
    pal.setColor(QPalette::Button, silver);
    setPalette(pal);
    setAutoFillBackground(true);

    // The address is written as people say it; the full one is the hint and the link.
    const QUrl web(QString::fromUtf8(projectinfo::webAddress));
    // host() leaves out the scheme and path. The two-argument arg() fills both markers in one
    // pass, so a percent sign in the name cannot be taken for a marker.
    ui->Copyright->setText(
        QStringLiteral("%1 - %2").arg(QString::fromUtf8(projectinfo::authorName), web.host()));
    ui->Copyright->setToolTip(QString::fromUtf8(projectinfo::webAddress));
    ui->ProductName->setToolTip(QString::fromUtf8(projectinfo::zumbelAddress));

    setupFonts();
    setupArtwork();

    ui->Memo1->setPlainText(memoText());
    ui->Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ui->Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    ui->OKButton->setIcon(QIcon(QStringLiteral(":/credits/art/ok.svg")));
    ui->OKButton->setIconSize(QSize(16, 16));
    ui->OKButton->setDefault(true);
    // accept() ends in done(), which is where the timer is stopped.
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // The dialog owns the timer as its parent. It is not started here; showEvent() does that
    // through FormShow().
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(pictureInterval);
    connect(m_timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);

    // Every picture, label, the bevel and both panels report their clicks here;
    // the one Qt finds topmost under the mouse is the one that gets the click.
    const QList<QWidget *> clickable = {
        ui->ImagePallassoTrovi, ui->Panel1,      ui->Panel2,
        ui->ImageOrella,        ui->ProductName, ui->Version,
        ui->Copyright,          ui->Comments,    ui->Bevel2,
        ui->ImageOrdinador,     ui->ImageTitol,  ui->ImageZumbel,
        ui->ImageQuelvo,        ui->ImageLirena, ui->ImageInteligencia};
    // With the filter installed, eventFilter() sees the mouse events of these children before they
    // do.
    for (QWidget *widget : clickable)
        widget->installEventFilter(this);

    FormCreate();
    ui->OKButton->setFocus();
}

// Defined where Ui::TAboutBox is a complete type, as the unique_ptr needs in order to delete it.
TAboutBox::~TAboutBox()
{
    FormDestroy();
}

void TAboutBox::setupFonts()
{
    // Changes a copy of the widget's palette and hands it back, so the other colour roles stay as
    // they were. WindowText is the role a label draws its text with.
    const auto colour = [](QWidget *widget, QColor c) {
        QPalette pal = widget->palette();
        pal.setColor(QPalette::WindowText, c);
        widget->setPalette(pal);
    };
    ui->ProductName->setFont(comicFont(32, true));
    colour(ui->ProductName, QColor(0x00, 0x80, 0x00));
    ui->Version->setFont(comicFont(11, true));
    colour(ui->Version, Qt::black);
    ui->Copyright->setFont(comicFont(12, false));
    colour(ui->Copyright, Qt::black);
    ui->Comments->setFont(comicFont(11, true));
    colour(ui->Comments, QColor(0x80, 0x80, 0x80));

    ui->Memo1->setFont(comicFont(13, true));
    QPalette memo = ui->Memo1->palette();
    // Base is the background of a text pane; the dialog's own silver makes the pane blend in.
    memo.setColor(QPalette::Base, silver);
    memo.setColor(QPalette::Text, Qt::black);
    ui->Memo1->setPalette(memo);

    QFont button;
    button.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    button.setPixelSize(11);
    button.setBold(true);
    ui->OKButton->setFont(button);
}

void TAboutBox::setupArtwork()
{
    // Read once, at construction, and used for every picture below; the sizes that follow are in
    // logical pixels.
    const qreal ratio = devicePixelRatioF();
    const auto art = [ratio](const char *name, QSize size) {
        return renderSvg(QStringLiteral(":/credits/art/%1.svg").arg(QLatin1String(name)), size,
                         ratio);
    };
    ui->ImageTitol->setPixmap(art("titol", {200, 50}));
    // The ear is wider than its frame and is cut to it, like the computer beside it.
    ui->ImageOrella->setPixmap(art("orella", {39, 33}));
    ui->ImageOrdinador->setPixmap(art("ordinador", {32, 32}));
    ui->ImageQuelvo->setPixmap(art("quelvo", {226, 131}));
    ui->ImageZumbel->setPixmap(art("zumbel", {226, 131}));
    ui->ImageLirena->setPixmap(art("lirena", {150, 125}));
    ui->ImageInteligencia->setPixmap(art("inteligencia", {242, 131}));
    ui->ImagePallassoTrovi->setPixmap(art("pallasso", {172, 338}));
}

QPushButton *TAboutBox::okButton() const
{
    return ui->OKButton;
}

bool TAboutBox::isTimerActive() const
{
    return m_timer1->isActive();
}

// On a running timer this also restarts the current wait with the new interval.
void TAboutBox::setTimerInterval(int milliseconds)
{
    m_timer1->setInterval(milliseconds);
}

void TAboutBox::beginSplash()
{
    // Saved before the cut, for endSplash(): a height of 385 becomes 357 during the splash and 385
    // again afterwards.
    m_heightBeforeSplash = height();
    ui->OKButton->hide();
    setFixedHeight(m_heightBeforeSplash - splashCut);
    show();
    // Has to follow show(), because showEvent() starts the timer; stopped earlier, it would be
    // running again and the splash would change pictures.
    m_timer1->stop();
}

void TAboutBox::endSplash()
{
    // Hidden first, so the window is not seen growing back and regaining its button.
    hide();
    setFixedHeight(m_heightBeforeSplash);
    ui->OKButton->show();
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown again over the main window even where no window manager raises
    // newly mapped windows (the dialog was first mapped before it).
    raise();
    activateWindow();
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Starting the timer for those would begin its wait anew.
    if (!event->spontaneous())
        FormShow();
}

// accept() and reject() both arrive here, so the timer stops whichever way the dialog is closed.
void TAboutBox::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // There is no cancel button: Esc leaves the dialog open.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepted without calling the base class, whose handler would reject the dialog on this
        // key.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = this;
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TAboutBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A click needs both ends: pressed on the dialog itself and released inside it. With a
        // width of 305, a drag released at x = 310 does nothing.
        const bool click = m_pressed == this && rect().contains(event->position().toPoint());
        m_pressed = nullptr;
        if (click)
            FormClick();
        event->accept();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

// Turns press and release on the filtered children into clicks. Returning true keeps the event
// from the child; other buttons and event types go on to the base class.
bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Qt reports the second press of a fast pair as a double click, so treating it as a press
    // makes two quick clicks count as two.
    case QEvent::MouseButtonPress:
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
        auto *widget = static_cast<QWidget *>(watched);
        const bool click =
            m_pressed == watched && widget->rect().contains(mouse->position().toPoint());
        // Cleared before the handler runs and also when the release misses, so a stale press
        // cannot pair with a later release.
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

void TAboutBox::dispatchClick(QObject *target)
{
    if (target == ui->Panel1)
        Panel1Click();
    else if (target == ui->Panel2)
        Panel2Click();
    else if (target == ui->ImageTitol)
        ImageTitolClick();
    else if (target == ui->Version)
        VersionClick();
    else if (target == ui->ImagePallassoTrovi)
        ImagePallassoTroviClick();
    else if (target == ui->ImageQuelvo)
        ImageQuelvoClick();
    else if (target == ui->ImageZumbel)
        ImageZumbelClick();
    else if (target == ui->ImageInteligencia)
        ImageInteligenciaClick();
    else if (target == ui->ImageLirena)
        ImageLirenaClick();
    else if (target == ui->ProductName)
        ProductNameClick();
    else if (target == ui->Copyright)
        CopyrightClick();
    else if (target == ui->Comments)
        CommentsClick();
    // ImageOrella, ImageOrdinador and Bevel2 take the click and do nothing.
}

void TAboutBox::FormCreate()
{
    ui->Memo1->setReadOnly(true);
}

void TAboutBox::FormShow()
{
    m_timer1->start();
}

void TAboutBox::FormClose()
{
    m_timer1->stop();
}

void TAboutBox::FormDestroy() {}

void TAboutBox::FormClick()
{
    // isHidden() reads the memo's own flag, whereas isVisible() would also be false whenever a
    // parent is hidden.
    ui->Memo1->setVisible(ui->Memo1->isHidden());
}

void TAboutBox::Panel2Click()
{
    FormClick();
}

// Swaps both panels for the clown; ImagePallassoTroviClick() is the exact reverse.
void TAboutBox::showClown()
{
    ui->Panel1->hide();
    ui->Panel2->hide();
    ui->ImagePallassoTrovi->show();
}

void TAboutBox::Panel1Click()
{
    showClown();
}

void TAboutBox::ImageTitolClick()
{
    showClown();
}

void TAboutBox::VersionClick()
{
    showClown();
}

void TAboutBox::ImagePallassoTroviClick()
{
    ui->ImagePallassoTrovi->hide();
    ui->Panel1->show();
    ui->Panel2->show();
}

// The four picture handlers form a ring in the same order as successorOf(): Quelvo, Zumbel,
// Inteligencia, Lirena and back to Quelvo.
void TAboutBox::ImageQuelvoClick()
{
    ui->ImageQuelvo->hide();
    ui->ImageZumbel->show();
}

void TAboutBox::ImageZumbelClick()
{
    ui->ImageZumbel->hide();
    ui->ImageInteligencia->show();
}

void TAboutBox::ImageInteligenciaClick()
{
    ui->ImageInteligencia->hide();
    ui->ImageLirena->show();
}

void TAboutBox::ImageLirenaClick()
{
    ui->ImageLirena->hide();
    ui->ImageQuelvo->show();
}

QLabel *TAboutBox::successorOf(QLabel *picture) const
{
    if (picture == ui->ImageZumbel)
        return ui->ImageInteligencia;
    if (picture == ui->ImageInteligencia)
        return ui->ImageLirena;
    if (picture == ui->ImageLirena)
        return ui->ImageQuelvo;
    // Reached for ImageQuelvo, which closes the ring, and for any label outside it.
    return ui->ImageZumbel;
}

void TAboutBox::Timer1Timer()
{
    // isHidden() is the control's own flag: the pictures keep stepping while the
    // memo or the clown covers them, and while the dialog itself is hidden.
    for (QLabel *picture :
         {ui->ImageZumbel, ui->ImageInteligencia, ui->ImageLirena, ui->ImageQuelvo}) {
        if (!picture->isHidden()) {
            picture->hide();
            successorOf(picture)->show();
            // Without this the loop would go on to meet the picture just shown: starting from
            // ImageZumbel, one tick would run the full ring and end on ImageZumbel again.
            break;
        }
    }
    // The computer and the ear take turns on each tick, independently of the large pictures, so
    // the pair repeats every two ticks.
    if (!ui->ImageOrdinador->isHidden()) {
        ui->ImageOrdinador->hide();
        ui->ImageOrella->show();
    } else {
        ui->ImageOrdinador->show();
        ui->ImageOrella->hide();
    }
}

void TAboutBox::openAuthorSite()
{
    // Calling an empty std::function throws, so with no opener set a click does nothing.
    if (openUrl)
        openUrl(QUrl(QString::fromUtf8(projectinfo::webAddress)));
}

void TAboutBox::ProductNameClick()
{
    openAuthorSite();
}

void TAboutBox::CopyrightClick()
{
    openAuthorSite();
}

void TAboutBox::CommentsClick() {}

} // namespace veltrano
