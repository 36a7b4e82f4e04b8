// The identification window "Tunnistus": which body a sextant sight measured, at the sky context.
#pragma once

#include "core/Worker.h"
#include "sky/StarIdentify.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SkyContext;

class TIdentifyForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TIdentifyForm(SkyContext* sky, QWidget* parent = nullptr);
    ~TIdentifyForm() override;

    // "&OK": the reduction at once, the search of the planets and the catalogue on a worker
    // thread, so that a large catalogue does not stop the window.
    void Ok1Click();
    // True while a search runs; its candidates appear when it ends.
    bool searching() const { return m_search.busy(); }
    void printWindow();

    // pnlIdentify
    QFrame* pnlIdentify = nullptr;
    QLineEdit* edtHmDeg = nullptr;
    QLineEdit* edtHmMin = nullptr;
    QLineEdit* edtAzim = nullptr;
    QComboBox* cbMg = nullptr;
    QPushButton* Ok1 = nullptr;
    // pnlObsHeight
    QFrame* pnlObsHeight = nullptr;
    QLineEdit* edtAppHeight = nullptr;
    QLineEdit* edtObsDeg = nullptr;
    QLineEdit* edtObsMin = nullptr;
    QLineEdit* edtDeclination = nullptr;
    QLineEdit* edtLHA = nullptr;
    QLineEdit* edHei2 = nullptr;
    QLineEdit* edAzi2 = nullptr;
    // pnlSearch1 to pnlSearch3 with their fields
    struct CandidatePanel {
        QFrame* panel = nullptr;
        QLabel* name = nullptr;
        QLineEdit* declination = nullptr;
        QLineEdit* hourAngle = nullptr;
        QLineEdit* altitude = nullptr;
        QLineEdit* azimuth = nullptr;
        QLineEdit* magnitude = nullptr;
    };
    std::array<CandidatePanel, 3> pnlSearch;

signals:
    // The place, date or time of the sky context needs mending: bring up the Orbisto window.
    void skyWindowWanted();
    // A search ended and its candidates are shown.
    void searchFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QFrame* buildSightPanel();
    QFrame* buildReductionPanel();
    QHBoxLayout* buildCandidatePanels();
    void buildMenu();
    void showReduction(const IdentifyResult& result);
    void showCandidates(const CandidateSearch& search);
    void showMessages(const QStringList& messages);
    void searchEnded(const CandidateSearch& found);
    // Candidates of an earlier sight must not stand beside one that was not searched.
    void clearCandidates();

    QPointer<SkyContext> m_sky;
    Worker m_search;
};
