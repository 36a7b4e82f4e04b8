/*
 * Builds a modal help box with two panels side by side, Finnish on the left and English on the
 * right. The constructor feeds the text lists through one panel builder, so both sides share the
 * same layout and differ only in name, version text and lines. The OK button of either panel
 * closes the whole box, which then deletes itself. The position is worked out when the box is
 * shown.
 */
#include "tools/currency/ui/AvboutBox.h"

#include "core/ui/AppIcon.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The name also labels the children: "FinnishPanel" gives "FinnishPanelText" and "FinnishPanelOK".
// Widgets are made without a parent; the layouts hand them to the frame, and the frame passes to
// the box when the caller adds it to the box's layout.
QFrame* panel(const char* name, const QString& version, const QStringList& lines, QDialog* box)
{
    auto* frame = Named(new QFrame, name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);

    auto* icon = new QLabel;
    icon->setPixmap(AppIcon().pixmap(32, 32));
    auto* product = new QLabel(QStringLiteral("Rahix"));
    QFont big = product->font();
    // Scaled from the label's own font, so the name follows the system's text size: 9 points
    // become 18.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    product->setFont(big);
    auto* versionLabel = new QLabel(version);

    auto* text = new QLabel(lines.join(QLatin1Char('\n')));
    text->setObjectName(QString::fromLatin1(name) + QStringLiteral("Text"));
    // Plain text keeps the joined line breaks and shows the characters as written, with no guess
    // at markup.
    text->setTextFormat(Qt::PlainText);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QString::fromLatin1(name) + QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, box, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->addWidget(product);
    names->addWidget(versionLabel);
    head->addLayout(names);
    head->addStretch();

    auto* v = new QVBoxLayout(frame);
    v->addLayout(head);
    v->addSpacing(6);
    v->addWidget(text);
    // Takes up spare height so that the OK buttons stay level: the Finnish text has 13 lines and
    // the English 14.
    v->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    v->addLayout(buttons);
    return frame;
}

} // namespace

// The breaks between entries are the breaks on the screen, since the label does not wrap; the
// longest line therefore sets the panel's width. The empty entry gives the blank line before the
// closing sentence.
QStringList TAvboutBox::finnishLines()
{
    return {
        QStringLiteral("Avaa ohjelma kokonaisuudessaan valitsemalla 'Avaa'."),
        QStringLiteral("Anna ensimmäiseen syöttöruutuun haluamasi summa"),
        QStringLiteral("ja valitse valuutta klikkaamalla. Oletusarvona on Euro."),
        QStringLiteral("Summaruutuun tulee vastaava summa eri valuutoissa."),
        QStringLiteral("Tämän hetken kurssit ovat kurssiruuduissa. Niitä voi"),
        QStringLiteral("muuttaa ja tallentaa valitsemalla 'Tallenna'. 'Kurssit'"),
        QStringLiteral("hakee viralliset kurssit nettisivulta. Kun ohjelma suljetaan"),
        QStringLiteral("kurssit tallentuvat tiedostoon 'Rahix.ini'. 'Alkuasetukset'"),
        QStringLiteral("asettaa 'Url'-osoitteeksi alkuperäisen nettisivun. 'Päivitys' - "),
        QStringLiteral("ruudun rastitus = kurssien päivitys ohjelmaa avattaessa."),
        QStringLiteral("Silloin tiedostossa 'Rahix.ini' on Update=1."),
        QString(),
        QStringLiteral("Ohjelmaa käytetään omalla vastuulla."),
    };
}

QStringList TAvboutBox::englishLines()
{
    return {
        QStringLiteral("Open the whole program window choosing 'All Values'."),
        QStringLiteral("Enter into the edit box the amount and select the"),
        QStringLiteral("currency. In the 'Sum' boxes are the corresponding "),
        QStringLiteral("sums in different currencies. The actual rates are"),
        QStringLiteral("called by choosing the option 'Get Rates'.  When"),
        QStringLiteral("the program is closed the rates will be saved in the"),
        QStringLiteral("file 'Rahix.ini' and recalled when the program is "),
        QStringLiteral("reopened. The save may be accomplished also by"),
        QStringLiteral("clicking the 'Updated' or 'Own Save'. ''Reset' sets"),
        QStringLiteral("the original net page as the 'Url' Address. Checking"),
        QStringLiteral("the 'Update' box means updating th rates when the"),
        QStringLiteral("program is started. Then in the 'Rahix.ini' file Update=1."),
        QString(),
        QStringLiteral("The program is used at your own risk."),
    };
}

// Closing deletes the box, also through OK, so it must be created with new and its pointer not
// used after that. Modality is set here because it has to be in place before the window is shown.
TAvboutBox::TAvboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AvboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    // The flags replace the dialog's default set, leaving a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(panel("FinnishPanel", QStringLiteral("Versio 1.55"), finnishLines(), this));
    layout->addWidget(panel("EnglishPanel", QStringLiteral("Version 1.55"), englishLines(), this));
    // Holds the box at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Centres the box each time it is shown, when its size is known. In a free area of 1920 × 1040
// starting at 0,0, a frame of 600 × 400 gets its top left corner at 660,320. Without a screen the
// centring is skipped.
void TAvboutBox::showEvent(QShowEvent* event)
{
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        // The available area leaves out taskbars, and the frame's rectangle is used because move()
        // places the frame's corner, not the inside of the window.
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    // Comes after the centring so that it works from the new position.
    PlaceOnScreen(this);
    QDialog::showEvent(event);
}
