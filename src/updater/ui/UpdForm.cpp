/*
 * Takes one update from a click to its end. The button starts the run object, whose signals feed
 * the status line, raise the warnings and finally report the result. While the run is active the
 * window refuses to close, since the run is a member and would go with it. A finished run closes
 * the window, except when the archive was missing: then it stays open with the reason in the
 * status line.
 */
#include "updater/ui/UpdForm.h"

#include "core/MessagePort.h"
#include "core/ui/Named.h"
#include "core/ui/WindowGeometry.h"
#include "tools/version/ReleaseNames.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 130;
} // namespace

TUpdForm::TUpdForm(UpdateSetup setup, QWidget* parent)
    : QMainWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_run(std::move(setup))
{
    setObjectName(QStringLiteral("UpdForm"));
    setWindowTitle(QStringLiteral("Tiksora"));

    Sulje1 = Named(menuBar()->addAction(QStringLiteral("&Sulje")), "Sulje1");

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(16, 12, 16, 12);
    btLataus = Named(new QPushButton(QStringLiteral("&Lataus"), central), "btLataus");
    btLataus->setDefault(true);
    v->addStretch();
    v->addWidget(btLataus, 0, Qt::AlignHCenter);
    v->addStretch();
    setCentralWidget(central);

    StatusPanel = Named(new QLabel(this), "StatusPanel");
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel, 1);
    statusBar()->setSizeGripEnabled(false);

    // Pixels, not scaled with the screen; room for the longest status text.
    const int widest =
        fontMetrics().horizontalAdvance(ReleaseNames::archive() + QStringLiteral(" purettu zip-tiedostosta")) + 40;
    // A text 250 pixels wide needs 290, so the width stays 320; one of 300 pixels needs 340 and
    // widens the window.
    setFixedSize(std::max(kWidth, widest), kHeight);

    connect(btLataus, &QPushButton::clicked, this, &TUpdForm::btLatausClick);
    connect(Sulje1, &QAction::triggered, this, &TUpdForm::Sulje1Click);
    connect(&m_run, &UpdateRun::statusChanged, this, &TUpdForm::setStatus);
    // The box holds the next entry back until the user has read it.
    connect(&m_run, &UpdateRun::entryFailed, this, [](const QString& message) { MessagePort::warn(message); });
    connect(&m_run, &UpdateRun::finished, this, &TUpdForm::runFinished);
}

TUpdForm::~TUpdForm() = default;

QString TUpdForm::statusText() const { return StatusPanel->text(); }

void TUpdForm::btLatausClick()
{
    if (m_run.isRunning())
        return;
    // Pressed once only, whatever happens.
    btLataus->setEnabled(false);
    // Both commands go off before start(), so runFinished can turn this one on again even if the
    // run ended inside that call.
    Sulje1->setEnabled(false);
    m_run.start();
}

void TUpdForm::runFinished(const UpdateReport& report)
{
    // Stored before done is emitted, so a receiver that calls report() gets this run's result.
    m_report = report;
    Sulje1->setEnabled(true);
    for (const QString& message : report.messages)
        MessagePort::warn(message);
    emit done(report);
    if (report.end == UpdateEnd::ArchiveMissing) {
        setStatus(QStringLiteral("Tiedostoa ") + ReleaseNames::archive() + QStringLiteral(" ei ole"));
        return;
    }
    // Passes through closeEvent, so it works only if isRunning() is already false when finished
    // arrives.
    close();
}

void TUpdForm::setStatus(const QString& text)
{
    // The label changes first, so a receiver of statusChanged that calls statusText() reads the
    // new text.
    StatusPanel->setText(text);
    emit statusChanged(text);
}

void TUpdForm::Sulje1Click() { close(); }

void TUpdForm::closeEvent(QCloseEvent* event)
{
    // Half an installation is worse than a short wait: the run ends by itself.
    if (m_run.isRunning()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TUpdForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Placed on the first show only; a later show keeps the position the user gave it.
    if (m_placed)
        return;
    m_placed = true;
    // On a 1920 x 1080 area at the origin the centre is (959, 539), so a 320 x 130 window moves to
    // (799, 474).
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    PlaceOnScreen(this);
}
