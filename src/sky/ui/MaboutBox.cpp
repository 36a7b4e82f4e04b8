/*
 * Builds a modal dialog of labels and an OK button, all in the constructor, and destroys it when
 * it closes. The two addresses come from the version information through static methods, and a
 * click on either goes to the desktop, with a warning if that fails.
 */
#include "sky/ui/MaboutBox.h"

#include "core/MessagePort.h"
#include "platform/ShellOpen.h"
#include "tools/version/AboutInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QString TMaboutBox::webAddress() { return MakerWebAddress(); }
QString TMaboutBox::mailAddress() { return MakerMailAddress(); }

TMaboutBox::TMaboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MaboutBox"));
    setWindowTitle(QStringLiteral("Tietoja"));
    // Closing deletes the object, and so does the end of exec(). A holder needs a pointer that
    // turns null by itself, and each new showing needs a new box.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    ProductName = new QLabel(QStringLiteral("Orbisto"));
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont big = ProductName->font();
    // The size follows the desktop's own font: 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    ProductName->setFont(big);
    Version = new QLabel(QStringLiteral("Versio ") + QStringLiteral(TIKSU_VERSION));
    Version->setObjectName(QStringLiteral("Version"));
    Comments = new QLabel(QStringLiteral("Käytetyt tähtitieteelliset kaavat ovat peräisin kirjasta\n") +
                          QStringLiteral("Astronomical Algorithms (1991)"));
    Comments->setObjectName(QStringLiteral("Comments"));

    // Links open through the desktop: the browser and the mail program.
    const auto link = [this](const char* name, const QString& text, const QUrl& url) {
        // The visible text is escaped because the label reads it as HTML. Both values go in
        // through one arg() call, so a percent sequence in the address, such as %2F, is not
        // mistaken for the second marker.
        auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString(), text.toHtmlEscaped()));
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // With this set to true the label would open the link itself and never emit linkActivated,
        // and the failure message below would be lost.
        l->setOpenExternalLinks(false);
        connect(l, &QLabel::linkActivated, this, [this](const QString& href) {
            OpenAddressWithDesktop(href, this, [] { MessagePort::warn(QStringLiteral("Ei voida nyt aukaista")); });
        });
        return l;
    };
    lbWeb = link("lbWeb", webAddress(), QUrl(webAddress()));
    lbMail = link("lbMail", mailAddress(), QUrl(QStringLiteral("mailto:") + mailAddress()));
    // A build that sets no contact shows none.
    lbWeb->setVisible(!webAddress().isEmpty());
    // The test is on the bare address, because the link's URL begins with "mailto:" and so is not
    // empty even without one.
    lbMail->setVisible(!mailAddress().isEmpty());

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    // Enter presses this button, which closes the box.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* v = new QVBoxLayout(this);
    v->addWidget(ProductName);
    v->addWidget(Version);
    v->addSpacing(8);
    v->addWidget(Comments);
    v->addSpacing(8);
    v->addWidget(lbWeb);
    v->addWidget(lbMail);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    v->addLayout(buttons);
}
