/*
 * Builds the about dialog, with product name, version, mail and web links and an OK button, all in
 * the constructor. The two addresses come through the static methods, and a contact with an empty
 * address still gets its label, but a hidden one. Activating a link passes its address to the
 * desktop.
 */
#include "tools/backupcopier/ui/AboutBoxi.h"

#include "core/MessagePort.h"
#include "core/ui/Named.h"
#include "platform/ShellOpen.h"
#include "tools/version/AboutInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The maker's contact as the build sets it; a build that sets none shows none.
QString TAboutBoxi::webAddress() { return MakerWebAddress(); }
QString TAboutBoxi::mailAddress() { return MakerMailAddress(); }

TAboutBoxi::TAboutBoxi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBoxi"));
    setWindowTitle(QStringLiteral("Ohjelma"));
    setModal(true);

    ProductName = Named(new QLabel(QStringLiteral("Revored")), "ProductName");
    QFont big = ProductName->font();
    // Scaled from the label's own font, so the title follows the desktop's text size: 10 points
    // become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    ProductName->setFont(big);
    // Wide enough for the caption in the title bar.
    ProductName->setMinimumWidth(ProductName->fontMetrics().horizontalAdvance(QStringLiteral("Ohjelma")) * 3);
    ProductName->setAlignment(Qt::AlignHCenter);
    Version = Named(new QLabel(QStringLiteral("Versio 1b ")), "Version");

    // Clicking a contact opens the mail program or the browser.
    const auto contact = [this](const char* name, const QString& text, const QString& address) {
        // Both values go in with one arg() call, so a "%2F" inside the address is not mistaken for
        // the second placeholder. The shown text is escaped because the label reads it as HTML.
        auto* label =
            Named(new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address, text.toHtmlEscaped())), name);
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        label->setCursor(Qt::PointingHandCursor);
        // QLabel emits linkActivated only while its openExternalLinks is off, which is the
        // default. Turning that on would bypass this handler and its warning.
        connect(label, &QLabel::linkActivated, this, [this](const QString& href) {
            OpenAddressWithDesktop(href, this, [] { MessagePort::warn(QStringLiteral("Ei voida nyt aukaista")); });
        });
        return label;
    };
    lbMail = contact("lbMail", mailAddress(), QStringLiteral("mailto:") + mailAddress());
    lbWeb = contact("lbWeb", webAddress(), webAddress());
    lbMail->setVisible(!mailAddress().isEmpty());
    lbWeb->setVisible(!webAddress().isEmpty());

    auto* ok = Named(new QPushButton(QStringLiteral("OK")), "OKButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The labels and the button are made without a parent; the dialog becomes their owner through
    // this layout.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 12);
    layout->addWidget(ProductName, 0, Qt::AlignHCenter);
    layout->addWidget(Version, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(lbMail, 0, Qt::AlignHCenter);
    layout->addWidget(lbWeb, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The dialog takes the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
