// The celestial-body window: the full report of one body at the sky context's place and time.
#pragma once

#include "astro/BodyComputation.h"

#include <QMainWindow>
#include <QPointer>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SkyContext;

// The Moon's phase picture, painted afresh whenever the window asks.
class TPhaseBox : public QWidget {
    Q_OBJECT
public:
    explicit TPhaseBox(QWidget* parent = nullptr);
    void setTexts(const QString& percentText, const QString& phaseText);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_percent;
    QString m_phase;
};

// The celestial-body window: everything the engine computes for one body at
// the place, date and time of the sky context.
class TPlanetForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPlanetForm(SkyContext* sky, QWidget* parent = nullptr);

    void ShowBody();
    // The catalogue star that "STAR" shows; set by the star window.
    void setStar(const astro::StarData& star) { m_star = star; }
    // The Jupiter window, closed with this one.
    void btnSatellitClick();
    // "&Tulosta": the fields and the whole report as text, on as many pages as they need.
    void printWindow();
    QList<QStringList> printedRows() const;
    // The inputs ShowBody reads from the sky context (empty minutes become "0.0" there).
    astro::BodyInput readInputs();

    QLabel* Label12 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QFrame* Panel2 = nullptr;
    QLineEdit* Edit13 = nullptr;
    QFrame* Panel1 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QFrame* pnlTwilight = nullptr;
    QLineEdit* Edit14 = nullptr;
    QLineEdit* Edit15 = nullptr;
    QLineEdit* Edit16 = nullptr;
    QLineEdit* Edit17 = nullptr;
    QLineEdit* Edit18 = nullptr;
    QLineEdit* Edit19 = nullptr;
    QLineEdit* Edit20 = nullptr; // hidden
    QLabel* lbMagn = nullptr;
    QLineEdit* edMagn = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* lblPros = nullptr;
    QLabel* lbFas = nullptr; // hidden
    TPhaseBox* PaintBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* btnSatellit = nullptr;

signals:
    // "Satelliitit": the Jupiter window is given JD0 and the dynamical-time hours.
    void satellitesRequested(double jd0, double hoursTD);
    // The computation asks the user to look at the Orbisto window's inputs.
    void skyWindowWanted();
    // The window closed: the Jupiter window it opened closes with it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QGridLayout* buildPlaceFields();
    QFrame* buildRiseSetPanel();
    QFrame* buildTwilightPanel();
    QHBoxLayout* buildMagnitudeAndPhase();
    void buildReport(QHBoxLayout* outer);
    void clearResults();
    void showOutput(const astro::BodyOutput& out);

    QPointer<SkyContext> m_sky;
    astro::StarData m_star;
    astro::BodyOutput m_output; // what the window shows, for printing
};
