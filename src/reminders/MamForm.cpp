#include "reminders/MamForm.h"

#include "core/AppFolders.h"
#include "core/AppIcon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

TMamForm::TMamForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MamForm"));
    setWindowTitle(QStringLiteral("Tiksuno3"));
    setWindowIcon(AppIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setToolTip(QStringLiteral("Valikko hiiren oikealla painikkeella, tapahtumalista vasemmalla."));
    FormCreate();
}

TMamForm::~TMamForm()
{
    if (m_tray)
        m_tray->hide();
}

ScreenMetrics TMamForm::screenMetrics() const
{
    ScreenMetrics m;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        m.width = s->geometry().width();
        m.height = s->geometry().height();
        m.logicalDpi = int(std::lround(s->logicalDotsPerInch()));
    }
    return m;
}

QString TMamForm::settingsPath() const { return DataFolder() + QStringLiteral("settings.ini"); }

void TMamForm::FormCreate()
{
    const ScreenMetrics screen = screenMetrics();
    const int width = MamWindowWidth(screen);
    InitFolders();
    CopyDefaultFiles();
    m_settings = ReadMamSettings(settingsPath(), screen);
    m_rememberedOpenHeight = m_settings.openHeightStored ? m_settings.openHeight : 0;
    setFixedWidth(width);
    setMinimumHeight(MamMinimumHeight(screen));
    resize(width, m_settings.height);
    move(m_settings.left, m_settings.top);
    if (m_settings.onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    buildPopupMenu();

    m_tray = new QSystemTrayIcon(AppIcon(), this);
    m_tray->setToolTip(QStringLiteral("Tiksuno3"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            trayLeftClick();
        else if (reason == QSystemTrayIcon::Context)
            trayRightClick();
    });
    m_tray->show();
    m_reminderCheckEnabled = true;
}

void TMamForm::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Entries whose windows are not built yet stay disabled.
    const char16_t* const pending[] = {u"&Muistutukset", u"A&lma", u"&Almanakka", u"R&ahix", u"E&ditori",
                                       u"&Kansix", u"&Konversiot", u"Orbi&sto", u"Rade&riv3", u"Mu&nakello"};
    for (const char16_t* caption : pending)
        PopupMenu1->addAction(QString::fromUtf16(caption))->setEnabled(false);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("As&etukset"))->setEnabled(false);
    PopupMenu1->addSeparator();
    for (const char16_t* caption : {u"Varmuusko&pio", u"Tark&ista aika", u"M&uistutuslista"})
        PopupMenu1->addAction(QString::fromUtf16(caption))->setEnabled(false);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("O&hjeet"))->setEnabled(false);
    PopupMenu1->addAction(QStringLiteral("Päivit&ys"))->setEnabled(false);
    QAction* onTop = PopupMenu1->addAction(QStringLiteral("P&äällimmäisenä"));
    onTop->setObjectName(QStringLiteral("OnTop1"));
    onTop->setCheckable(true);
    onTop->setChecked(m_settings.onTop);
    onTop->setVisible(false);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        const bool wasVisible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (wasVisible)
            show();
    });
    PopupMenu1->addAction(QStringLiteral("Tieto&ja"))->setEnabled(false);
    QAction* quit = PopupMenu1->addAction(QStringLiteral("Sul&je"));
    quit->setObjectName(QStringLiteral("Sulje1"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void TMamForm::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }

void TMamForm::trayLeftClick()
{
    showNormal();
    raise();
    activateWindow();
}

void TMamForm::trayRightClick() { hide(); }

void TMamForm::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    MamCloseState st;
    st.top = y();
    st.left = x();
    st.height = height();
    st.openHeight = m_rememberedOpenHeight;
    st.sound = m_settings.sound;
    st.maxCount = m_settings.maxCount;
    st.mcolor = m_settings.mcolor;
    st.tcolor = m_settings.tcolor;
    st.file = m_settings.file;
    st.utc = m_settings.utc;
    const QAction* onTop = PopupMenu1->findChild<QAction*>(QStringLiteral("OnTop1"));
    st.onTop = onTop && onTop->isChecked();
    WriteMamSettings(settingsPath(), screenMetrics(), st);
    m_reminderCheckEnabled = false;
    if (m_tray)
        m_tray->hide();
    event->accept();
    QApplication::quit();
}
