/*
 * Shows notices in a three-line window and lets other threads see whether it is open. Posting a
 * notice first shows the window if needed, which blanks the old lines, and then fills the first
 * empty one. An alarm takes the same path and is also passed to the hook. The window's place is
 * restored on construction and saved on closing, under the same section and key.
 */
#include "reminders/ui/MessForm.h"

#include "core/AppFolders.h"
#include "core/IniFile.h"
#include "core/SettingsFiles.h"
#include "core/ui/WindowGeometry.h"
#include "platform/ShellOpen.h"
#include "platform/ToolkitColor.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kSection = QStringLiteral("MessForm");
const QString kKey = QStringLiteral("fMes");
constexpr int kDesignedWidth = 299;
constexpr int kDesignedHeight = 130;
constexpr int kLineTops[3] = {8, 30, 51};
constexpr int kLineLeft = 8;

QColor colorOr(const QString& name, const QString& fallback)
{
    // An unknown name gives the fallback colour, and an unknown fallback gives black. The high
    // byte makes the colour opaque.
    std::optional<unsigned> rgb = ToolkitColorRgb(name);
    if (!rgb)
        rgb = ToolkitColorRgb(fallback);
    return QColor::fromRgb(QRgb(0xFF000000u | rgb.value_or(0)));
}

// Longer texts widen the window; shorter ones leave it as it is.
int widthForText(qsizetype length)
{
    // Checked from the longest down, so the first match is the widest that applies: 25 characters
    // give 0, meaning no change, 26 give 350, 36 give 450 and 46 give 550.
    if (length >= 56)
        return 650;
    if (length >= 46)
        return 550;
    if (length > 35)
        return 450;
    if (length > 25)
        return 350;
    return 0;
}
} // namespace

TMessForm::TMessForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MessForm"));
    setWindowTitle(QStringLiteral("Ilmoitus"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    resize(kDesignedWidth, kDesignedHeight);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);

    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(16);
    for (int i = 0; i < 3; ++i) {
        lbMes[i] = new QLabel(Panel1);
        lbMes[i]->setObjectName(QStringLiteral("lbMes%1").arg(i + 1));
        lbMes[i]->setFont(font);
        // Reminder texts are shown literally; a text with angle brackets would otherwise be taken
        // for markup.
        lbMes[i]->setTextFormat(Qt::PlainText);
    }
    lbAddress = new QLabel(Panel1);
    lbAddress->setObjectName(QStringLiteral("lbAddress"));
    // Stays hidden even when the mail button shows: the label merely stores the address that the
    // mail link is built from.
    lbAddress->hide();
    btSposti = new QPushButton(QStringLiteral("S-posti"), Panel1);
    btSposti->setObjectName(QStringLiteral("btSposti"));
    btSposti->hide();
    connect(btSposti, &QPushButton::clicked, this, &TMessForm::btSpostiClick);

    RestoreWindowGeometry(this, IniFile(settingsPath()), kSection, kKey, GeometryLayout::ConstTopLeft);
    applyColors();
}

QString TMessForm::settingsPath() const { return Settings().mainPath(); }

void TMessForm::setColors(const QString& mcolor, const QString& tcolor)
{
    m_mcolor = mcolor;
    m_tcolor = tcolor;
    applyColors();
}

void TMessForm::applyColors()
{
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::Window, colorOr(m_mcolor, QStringLiteral("clBtnFace")));
    Panel1->setPalette(panel);
    const QColor first = colorOr(m_tcolor, QStringLiteral("clBlack"));
    for (int i = 0; i < 3; ++i) {
        QPalette p = lbMes[i]->palette();
        // The chosen text colour applies to the first line; the other two stay black.
        p.setColor(QPalette::WindowText, i == 0 ? first : QColor(Qt::black));
        lbMes[i]->setPalette(p);
    }
}

void TMessForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // There is no layout manager, so children are placed by hand on resizing. At the designed
    // height of 130 a button 25 high starts at 95, clear of the third line, which ends at 73.
    Panel1->setGeometry(rect());
    for (int i = 0; i < 3; ++i)
        lbMes[i]->setGeometry(kLineLeft, kLineTops[i], width() - 2 * kLineLeft, 22);
    const QSize button = btSposti->sizeHint().expandedTo(QSize(75, 25));
    btSposti->setGeometry(kLineLeft, height() - button.height() - 10, button.width(), button.height());
}

void TMessForm::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored, and must not wipe the notices. A show from the program starts with empty lines and
    // no mail button, so texts and the button have to be set after it.
    if (!event->spontaneous()) {
        for (QLabel* line : lbMes)
            line->clear();
        btSposti->hide();
        applyColors();
        raise();
    }
    // The flag is held by shared pointer, so a thread that keeps it can still read it after the
    // window is destroyed.
    m_visible->store(true);
    QWidget::showEvent(event);
}

void TMessForm::hideEvent(QHideEvent* event)
{
    // Alarm threads stop repeating once the window is gone.
    m_visible->store(false);
    QWidget::hideEvent(event);
}

void TMessForm::closeEvent(QCloseEvent* event)
{
    SaveWindowGeometry(this, IniFile(settingsPath()), kSection, kKey, GeometryLayout::ConstTopLeft, false);
    event->accept();
}

void TMessForm::PostNotice(const QString& text)
{
    // Showing must come before the text is set, because showEvent clears the lines.
    if (!isVisible())
        show();
    // With all three lines taken the loop finds no empty one, and the new text replaces the first
    // line.
    QLabel* target = lbMes[0];
    for (QLabel* line : lbMes)
        if (line->text().isEmpty()) {
            target = line;
            break;
        }
    target->setText(text);
    if (const int w = widthForText(text.size()); w > 0)
        resize(w, height());
}

void TMessForm::PostAlarm(const QString& text)
{
    PostNotice(text);
    if (m_alarmHook)
        m_alarmHook(text);
}

QStringList TMessForm::lines() const
{
    QStringList out;
    for (const QLabel* line : lbMes)
        out << line->text();
    return out;
}

void TMessForm::showMailButton(const QString& address)
{
    // Call this once the window is visible: a later show from hidden would hide the button again.
    lbAddress->setText(address);
    btSposti->show();
}

void TMessForm::hideMailButton() { btSposti->hide(); }

QString TMessForm::mailAddress() const { return lbAddress->text(); }

QString TMessForm::mailUrl() const
{
    return MailtoAddress(lbAddress->text(), QStringLiteral("Parhaat onnittelut!"), QStringLiteral("-- "));
}

void TMessForm::btSpostiClick()
{
    // A failure to open the mail program is reported as another line in this same window.
    OpenAddressWithDesktop(mailUrl(), this, [this] { PostNotice(QStringLiteral("Ei voida nyt aukaista")); });
}
