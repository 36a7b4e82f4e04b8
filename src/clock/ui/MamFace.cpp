/*
 * Creates the child widgets of the clock window at fixed pixel positions, and implements the
 * clickable label that shows the weekday text and the Moon picture. build() has to run first: it
 * stores highDpi, from which the panel height and the coordinates are chosen, and it makes the
 * widgets that placeDirection() and layoutMemo() use. The struct holds plain pointers; the widgets
 * belong to their Qt parents, the panel or the owner window.
 */
#include "clock/ui/MamFace.h"

#include "clock/ui/AnalogClock.h"
#include "core/ui/WindowGeometry.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

TClickLabel::TClickLabel(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void TClickLabel::setText(const QString& text)
{
    m_text = text;
    // Schedules a repaint instead of painting here, so a text and a picture set in a row can share
    // one paintEvent().
    update();
}

void TClickLabel::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    update();
}

// Picture first, at the top left corner and unscaled, then the text over it. Either part may be
// missing. Since nothing is scaled, the caller has to supply a pixmap that already fits the label.
void TClickLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_pixmap.isNull())
        p.drawPixmap(0, 0, m_pixmap);
    if (!m_text.isEmpty()) {
        p.setFont(font());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
}

void TClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    // The base handler ignores the press, so it travels on to the parent after clicked() has been
    // emitted.
    QWidget::mousePressEvent(event);
}

namespace {
// Sizes are in pixels, not points, because the boxes the text goes into are fixed in pixels too.
QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    // Asks for a fixed-width substitute where this font is not installed.
    if (family == QStringLiteral("Courier New"))
        f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
} // namespace

void MamFace::build(QWidget* owner, bool highDpiLayout)
{
    // Stored before the first geometry call, because panelHeight() reads it: 196 pixels when set,
    // 176 otherwise.
    highDpi = highDpiLayout;
    Panel1 = new QFrame(owner);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setToolTip(QStringLiteral("Kuu ja oikea alakulma avaavat muistutuslistan."));
    // The width is a starting value; layoutMemo() later stretches the panel to the window's width.
    Panel1->setGeometry(0, 0, highDpi ? 138 : 116, panelHeight());

    AMClock1 = new TAMClock(Panel1);
    AMClock1->setToolTip(QStringLiteral("Klikkaa korjataksesi ajan internetin kautta"));
    AMClock1->setCursor(Qt::PointingHandCursor);
    AMClock1->setGeometry(highDpi ? QRect(15, 0, 102, 100) : QRect(3, 1, 100, 100));

    edTime = new QLineEdit(Panel1);
    edTime->setObjectName(QStringLiteral("edTime"));
    edTime->setReadOnly(true);
    edTime->setAlignment(Qt::AlignCenter);
    edTime->setFrame(true);
    edTime->setFont(pixelFont(QString(), 12));
    edTime->setGeometry(highDpi ? QRect(32, 111, 46, 24) : QRect(24, 106, 38, 21));

    lbUT = new QLabel(QStringLiteral("UT"), Panel1);
    lbUT->setObjectName(QStringLiteral("lbUT"));
    lbUT->setFont(pixelFont(QString(), 9, true));
    lbUT->move(highDpi ? QPoint(4, 115) : QPoint(3, 110));
    lbUT->adjustSize();
    // Hidden explicitly, or it would appear together with its parent. The window shows it in UTC
    // mode.
    lbUT->hide();

    DateTimePicker1 = new QDateEdit(Panel1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    PlaceCalendarOnScreen(DateTimePicker1, [](QCalendarWidget* calendar) {
        calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        calendar->setFirstDayOfWeek(Qt::Monday);
        calendar->setLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    });
    // No leading zeros: the fifth of March 2024 reads 5.3.2024.
    DateTimePicker1->setDisplayFormat(QStringLiteral("d.M.yyyy"));
    DateTimePicker1->setFont(pixelFont(QString(), 11));
    DateTimePicker1->setToolTip(QStringLiteral("Klikkaamalla päivämäärä sen muistutukset tulevat esiin"));
    DateTimePicker1->setCursor(Qt::PointingHandCursor);
    DateTimePicker1->setGeometry(highDpi ? QRect(0, 145, 97, 24) : QRect(0, 136, 79, 21));

    lbDay = new TClickLabel(Panel1);
    lbDay->setObjectName(QStringLiteral("lbDay"));
    lbDay->setFont(pixelFont(QString(), 12));
    lbDay->setToolTip(QStringLiteral("Klikkaamalla viikon muistutukset esiin"));
    lbDay->setGeometry(highDpi ? QRect(2, 174, 134, 18) : QRect(2, 158, 112, 16));

    Image1 = new TClickLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Klikkaamalla muistutuslista auki ja kiinni"));
    Image1->setGeometry(highDpi ? QRect(83, 100, 40, 37) : QRect(65, 101, 40, 37));

    lbAlt = new QLabel(Panel1);
    lbAlt->setObjectName(QStringLiteral("lbAlt"));
    lbAlt->setFont(pixelFont(QStringLiteral("Courier New"), 12));
    lbAlt->setToolTip(QStringLiteral("Kuun korkeus"));
    lbAlt->setGeometry(highDpi ? QRect(97, 145, 40, 16) : QRect(79, 135, 36, 13));

    lbAz = new QLabel(Panel1);
    lbAz->setObjectName(QStringLiteral("lbAz"));
    lbAz->setFont(pixelFont(QStringLiteral("Courier New"), 12));
    lbAz->setToolTip(QStringLiteral("Kuun suunta"));
    // Needs both lbAz and highDpi in place, so it comes after their setup.
    placeDirection(false);

    // A child of the owner, not of the panel, so that it can lie below the panel.
    Memo1 = new QPlainTextEdit(owner);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setToolTip(QStringLiteral("Vedä niin pitkälle alas, että koko teksti näkyy"));
    Memo1->setFont(pixelFont(QString(), 10));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// With degrees the left edge is 79 in both layouts; otherwise it is 106 or 84. Only the left edge
// depends on the flag.
void MamFace::placeDirection(bool degrees)
{
    const int left = degrees ? 79 : (highDpi ? 106 : 84);
    lbAz->setGeometry(left, highDpi ? 162 : 147, highDpi ? 40 : 36, 13);
}

// Splits the window between panel and memo. In the 96-dpi layout a window 300 high gives the memo
// top 176 and height 124.
void MamFace::layoutMemo(int windowWidth, int windowHeight)
{
    Panel1->resize(windowWidth, panelHeight());
    // A window lower than the panel would give a negative height; the memo then gets 0.
    Memo1->setGeometry(0, panelHeight(), windowWidth, std::max(0, windowHeight - panelHeight()));
}
