/*
 * Builds the about dialog and opens the maker's mail or web address from it. The constructor
 * creates the labels, stacks them in one column and connects the two links to their click
 * handlers. Each handler checks its address again, then passes it to the desktop with a callback
 * that shows an error box.
 */
#include "tools/version/ui/AboutBox.h"

#include "core/MessagePort.h"
#include "core/ui/Named.h"
#include "platform/ShellOpen.h"
#include "tools/version/VersionNumber.h"
#include "tools/version/ui/LinkLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent, QString mailAddress, QString webAddress)
    : QDialog(parent), m_mail(std::move(mailAddress)), m_web(std::move(webAddress))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Tietoja"));
    // The dialog deletes itself on closing, so it must be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    ProductName = Named(new QLabel(ProductTitle(), this), "ProductName");
    QFont big = ProductName->font();
    // The title is 1.6 times the normal size: 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    ProductName->setFont(big);
    Version = Named(new QLabel(AboutVersionText(ProgramVersion()), this), "Version");
    Comments1 =
        Named(new QLabel(QStringLiteral("Ohjelma tulee näkyviin hiiren vasemmalla napautuksella"), this), "Comments1");
    Comments2 =
        Named(new QLabel(QStringLiteral("ja katoaa oikealla painikkeella alapalkin pikku ikonia klikatessa."), this),
              "Comments2");
    lbMail = Named(new LinkLabel(this), "lbMail");
    lbMail->setText(m_mail);
    lbWeb = Named(new LinkLabel(this), "lbWeb");
    lbWeb->setText(m_web);
    // A build that sets no contact shows none.
    lbMail->setVisible(!m_mail.trimmed().isEmpty());
    // An address of blanks alone counts as none, the same test lbWebClick makes.
    lbWeb->setVisible(!m_web.trimmed().isEmpty());
    OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    // Enter closes the box, unless a focused link takes the key for itself.
    OKButton->setDefault(true);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addWidget(ProductName);
    v->addWidget(Version);
    v->addSpacing(10);
    v->addWidget(Comments1);
    v->addWidget(Comments2);
    v->addSpacing(10);
    v->addWidget(lbMail);
    v->addWidget(lbWeb);
    v->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    v->addLayout(buttons);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Accepting also deletes the dialog, because of the delete-on-close attribute.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(lbMail, &LinkLabel::clicked, this, &TAboutBox::lbMailClick);
    connect(lbWeb, &LinkLabel::clicked, this, &TAboutBox::lbWebClick);
}

void TAboutBox::lbMailClick()
{
    const QString mailto = MailtoFor(m_mail);
    // An empty result means no mail link could be made from the address, so nothing is handed to
    // the desktop.
    if (mailto.isEmpty()) {
        MessagePort::error(QStringLiteral("Osoite ei kelpaa"));
        return;
    }
    OpenAddressWithDesktop(mailto, this,
                           [] { MessagePort::error(QStringLiteral("Sähköpostiohjelmaa ei voitu avata")); });
}

void TAboutBox::lbWebClick()
{
    // The link is hidden in this case, but the method is public and can be called without a click.
    if (m_web.trimmed().isEmpty()) {
        MessagePort::error(QStringLiteral("Osoite ei ole kelvollinen"));
        return;
    }
    // The callback captures this trimmed copy by value and does not touch the dialog, which may be
    // closed by then.
    const QString web = m_web.trimmed();
    OpenAddressWithDesktop(web, this,
                           [web] { MessagePort::error(QStringLiteral("Osoitetta ei voitu avata selaimeen: ") + web); });
}
