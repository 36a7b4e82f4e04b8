/*
 * Shows Jupiter's moons as a picture, a table and a memo, all made from one stored set of
 * coordinates. JupiterMoonsLow computes a set and hands it to DrawJupiterMoons, which keeps it and
 * calls redraw; the telescope box calls redraw alone, so turning the view does not compute the
 * coordinates again. The date and local time come by a separate path, RefreshJupiterTexts, which
 * reads the sky context and leaves the moons as they are. The window's position is read from the
 * settings at a show and written at a close.
 */
#include "sky/ui/JupiterForm.h"

#include "astro/ui/QtJupiterCanvas.h"
#include "core/AppFolders.h"
#include "core/ClockText.h"
#include "core/IniFile.h"
#include "core/SettingsFiles.h"
#include "core/ui/Named.h"
#include "core/ui/WidgetPrint.h"
#include "core/ui/WindowGeometry.h"
#include "sky/JupiterTexts.h"
#include "sky/ObservingPlace.h"
#include "sky/SkyContext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
QString settingsPath() { return Settings().mainPath(); }

QString fromEngine(const std::string& text) { return QString::fromStdString(text); }
} // namespace

TJupiterBox::TJupiterBox(QWidget* parent) : QWidget(parent)
{
    // The size is fixed first, because setImage takes size() for the blank picture.
    setFixedSize(astro::kJupiterPictureWidth, astro::kJupiterPictureHeight);
    setImage({});
}

// A null image means there is nothing to show yet. It is replaced by a plain background of the
// widget's size, so paintEvent has a real image to draw from the constructor on.
void TJupiterBox::setImage(const QImage& image)
{
    if (image.isNull()) {
        // Nothing computed yet: the empty sky.
        m_image = QImage(size(), QImage::Format_RGB32);
        const astro::CanvasColor c = astro::kJupiterBackground;
        m_image.fill(QColor(c.r, c.g, c.b));
    } else {
        m_image = image;
    }
    // This only schedules a repaint; the drawing itself happens in paintEvent.
    update();
}

void TJupiterBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

TJupiterForm::TJupiterForm(SkyContext* sky, QWidget* parent) : QMainWindow(parent), m_sky(sky)
{
    setObjectName(QStringLiteral("JupiterForm"));
    setWindowTitle(QStringLiteral("Jupiterin 4 satelliittia"));
    buildControls();
}

void TJupiterForm::buildControls()
{
    auto* central = new QWidget;
    auto* outer = new QHBoxLayout(central);
    outer->addLayout(buildPicture());
    auto* right = new QVBoxLayout;
    right->addLayout(buildMoonTable());
    right->addLayout(buildInstantRows());
    cbTelescope = Named(new QCheckBox(QStringLiteral("Kaukoputkinäkymä")), "cbTelescope");
    cbTelescope->setToolTip(QStringLiteral("Päivittää näkymän"));
    connect(cbTelescope, &QCheckBox::toggled, this, &TJupiterForm::redraw);
    right->addWidget(cbTelescope);
    right->addStretch();
    outer->addLayout(right);
    setCentralWidget(central);
    // redraw uses the check box, the picture and the compass labels, so it can run only after all
    // of them are built. With nothing computed yet it sets the letters and the empty sky.
    redraw();

    QMenuBar* bar = menuBar();
    QAction* closeAction = bar->addAction(QStringLiteral("&Sulje"));
    closeAction->setObjectName(QStringLiteral("Sulje1"));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    QAction* print = bar->addAction(QStringLiteral("&Tulosta"));
    print->setObjectName(QStringLiteral("Tulosta1"));
    connect(print, &QAction::triggered, this, &TJupiterForm::printWindow);
}

QVBoxLayout* TJupiterForm::buildPicture()
{
    // The picture with its compass letters round it.
    auto* pictureGrid = new QGridLayout;
    PaintBox1 = Named(new TJupiterBox, "PaintBox1");
    // The loop variable is a reference to the pointer, so the new labels land in the array itself.
    for (QLabel*& letter : compass) {
        letter = new QLabel;
        letter->setAlignment(Qt::AlignCenter);
    }
    // The order top, bottom, left, right must match the letter strings in redraw, which are read
    // by the same index. In the 3 by 3 grid the picture has the middle cell, and the four labels
    // take the cells beside it.
    compass[0]->setObjectName(QStringLiteral("lbTop"));
    compass[1]->setObjectName(QStringLiteral("lbBottom"));
    compass[2]->setObjectName(QStringLiteral("lbLeft"));
    compass[3]->setObjectName(QStringLiteral("lbRight"));
    pictureGrid->addWidget(compass[0], 0, 1);
    pictureGrid->addWidget(compass[2], 1, 0);
    pictureGrid->addWidget(PaintBox1, 1, 1);
    pictureGrid->addWidget(compass[3], 1, 2);
    pictureGrid->addWidget(compass[1], 2, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(pictureGrid);

    Memo1 = Named(new QPlainTextEdit, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(110);
    left->addWidget(Memo1);
    return left;
}

QGridLayout* TJupiterForm::buildMoonTable()
{
    auto* table = new QGridLayout;
    const QString xyHint = QStringLiteral("Apparent rectangular coordinate");
    const QString pxHint = QStringLiteral("Tämän kuvion pikselikoordinaatti");
    const std::pair<const char*, QString> heads[] = {
        {"Kuu nr", {}}, {"X", xyHint}, {"Y", xyHint}, {"px", pxHint}, {"py", pxHint}};
    int col = 0;
    for (const auto& [caption, hint] : heads) {
        auto* head = new QLabel(QString::fromLatin1(caption));
        if (!hint.isEmpty())
            head->setToolTip(hint);
        table->addWidget(head, 0, col++);
    }
    const auto field = [](const QString& name, const QString& hint) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setReadOnly(true);
        // The limit holds for setText too: a text of more than six characters is cut, not widened.
        e->setMaxLength(6);
        e->setFixedWidth(60);
        e->setToolTip(hint);
        return e;
    };
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // The arrays count from 0 and the visible numbers from 1: the moon at index 0 has the
        // field edX1 and sits in grid row 1, below the headings.
        const auto k = std::size_t(i);
        edX[k] = field(QStringLiteral("edX") + n, xyHint);
        edY[k] = field(QStringLiteral("edY") + n, xyHint);
        edPx[k] = field(QStringLiteral("edPx") + n, pxHint);
        edPy[k] = field(QStringLiteral("edPy") + n, pxHint);
        table->addWidget(new QLabel(n), i + 1, 0);
        table->addWidget(edX[k], i + 1, 1);
        table->addWidget(edY[k], i + 1, 2);
        table->addWidget(edPx[k], i + 1, 3);
        table->addWidget(edPy[k], i + 1, 4);
    }
    return table;
}

QGridLayout* TJupiterForm::buildInstantRows()
{
    auto* when = new QGridLayout;
    Label14 = Named(new QLabel(QStringLiteral("Päivämäärä")), "Label14");
    Label14->setToolTip(QStringLiteral("Napsauta päivitys"));
    edDate = Named(new QLineEdit, "edDate");
    edDate->setReadOnly(true);
    edDate->setFixedWidth(90);
    lbWeekday = Named(new QLabel, "lbWeekday");
    lbLocal = Named(new QLabel(QStringLiteral("Paikallisaika")), "lbLocal");
    lbLocal->setToolTip(QStringLiteral("Päivitä paikallisaika"));
    edLocTime = Named(new QLineEdit, "edLocTime");
    edLocTime->setReadOnly(true);
    edLocTime->setFixedWidth(90);
    // A QLabel has no clicked signal, so this window watches the two labels' events and
    // eventFilter picks out the clicks.
    for (QLabel* clickable : {Label14, lbLocal}) {
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }
    when->addWidget(Label14, 0, 0);
    when->addWidget(edDate, 0, 1);
    when->addWidget(lbWeekday, 0, 2);
    when->addWidget(lbLocal, 1, 0);
    when->addWidget(edLocTime, 1, 1);
    return when;
}

void TJupiterForm::JupiterMoonsLow(double jd0, double hoursTD)
{
    // The namespace is needed here: the plain name would find this method instead of the function
    // that computes.
    DrawJupiterMoons(astro::JupiterMoonsLow(jd0, hoursTD));
}

void TJupiterForm::DrawJupiterMoons(const astro::JupiterMoonCoordinates& moons)
{
    m_moons = moons;
    // The flag must be set before redraw, which otherwise shows the empty sky and returns.
    m_computed = true;
    redraw();
}

// Draws everything again from m_moons and the state of the telescope box. The letters are set even
// when nothing is computed. Both axes turn together, a half turn and not a mirror image: top goes
// from N to S, and left from E to W.
void TJupiterForm::redraw()
{
    const bool telescope = cbTelescope->isChecked();
    // The letters name the sides of the picture as it is drawn: the telescope turns it over.
    const char* letters = telescope ? "SNWE" : "NSEW";
    for (std::size_t i = 0; i < compass.size(); ++i)
        compass[i]->setText(QString(QLatin1Char(letters[i])));
    // Only the picture is reset here; the table and the memo are not touched.
    if (!m_computed) {
        PaintBox1->setImage({});
        return;
    }
    const JupiterPicture picture = JupiterMoonsImage(m_moons, telescope, PaintBox1->size());
    PaintBox1->setImage(picture.image);
    // The texts and pixel values come from the same result as the image, so the table agrees with
    // the view just drawn.
    for (std::size_t i = 0; i < 4; ++i) {
        edX[i]->setText(fromEngine(picture.texts.x[i]));
        edY[i]->setText(fromEngine(picture.texts.y[i]));
        edPx[i]->setText(QString::number(picture.texts.px[i]));
        edPy[i]->setText(QString::number(picture.texts.py[i]));
    }
    QStringList memo;
    for (const std::string& line : picture.texts.memo)
        memo << fromEngine(line);
    Memo1->setPlainText(memo.join(QLatin1Char('\n')));
}

// The place's difference is UT minus local time, so subtracting it from UT gives local time: UT
// 10:00 with "-2" becomes 12:00. A difference that does not read as a number counts as 0, and the
// local time then equals UT. Without a sky context the fields stay as they were.
void TJupiterForm::RefreshJupiterTexts()
{
    if (!m_sky)
        return;
    const QString localTime = SubtractHoursFromClock(m_sky->utTime(), m_sky->place().difference.trimmed().toDouble());
    // The leading :: picks the free function; without it the name would mean this method.
    const JupiterTexts t = ::RefreshJupiterTexts(m_sky->date(), localTime);
    edDate->setText(t.edDate);
    edLocTime->setText(t.edLocTime);
    lbWeekday->setText(t.lbWeekday);
}

void TJupiterForm::printWindow() { PrintWidgetImageAtOnce(this); }

bool TJupiterForm::eventFilter(QObject* watched, QEvent* event)
{
    // The click counts at the release of the left button. Returning true ends the event here,
    // while everything else goes on to the base class.
    if ((watched == Label14 || watched == lbLocal) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        RefreshJupiterTexts();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TJupiterForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for example when a minimized window is
    // brought back. Only a show made by the program restores the stored position and reads the
    // context anew, so a window the user has moved does not jump back.
    if (!event->spontaneous()) {
        RestoreWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fJupiter"),
                              GeometryLayout::ConstTopLeft, LayoutDefaults(QStringLiteral("fJupiter")));
        RefreshJupiterTexts();
        PaintBox1->update();
    }
    QMainWindow::showEvent(event);
}

void TJupiterForm::closeEvent(QCloseEvent* event)
{
    // The section, the key "fJupiter" and the layout kind must stay the same as in showEvent, or
    // the next show will not find what is saved here.
    SaveWindowGeometry(this, IniFile(settingsPath()), kOrbistoSection, QStringLiteral("fJupiter"),
                       GeometryLayout::ConstTopLeft, true);
    event->accept(); // hidden, kept for the next time
}
