// The Jupiter window "Jupiterin 4 satelliittia": Jupiter's four moons at one instant of the sky context.
#pragma once

#include "astro/JupiterMoons.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <array>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class SkyContext;

// PaintBox1: the picture, kept as an image and painted whenever the window asks.
class TJupiterBox : public QWidget {
    Q_OBJECT
public:
    explicit TJupiterBox(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

class TJupiterForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TJupiterForm(SkyContext* sky, QWidget* parent = nullptr);

    // The moons at the Julian day of 0h of the date and the hour in dynamical time; drawn at once.
    void JupiterMoonsLow(double jd0, double hoursTD);
    // The picture and the fields for coordinates in Jupiter radii; they are kept for redrawing.
    void DrawJupiterMoons(const astro::JupiterMoonCoordinates& moons);
    // The date, weekday and local time of the sky context.
    void RefreshJupiterTexts();
    const astro::JupiterMoonCoordinates& coordinates() const { return m_moons; }
    void printWindow();

    TJupiterBox* PaintBox1 = nullptr;
    std::array<QLineEdit*, 4> edX{};
    std::array<QLineEdit*, 4> edY{};
    std::array<QLineEdit*, 4> edPx{};
    std::array<QLineEdit*, 4> edPy{};
    QLineEdit* edDate = nullptr;
    QLabel* lbWeekday = nullptr;
    QLabel* Label14 = nullptr; // "Päivämäärä", click to refresh
    QLineEdit* edLocTime = nullptr;
    QLabel* lbLocal = nullptr; // "Paikallisaika", click to refresh
    QCheckBox* cbTelescope = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // The compass letters round the picture: top, bottom, left, right.
    std::array<QLabel*, 4> compass{};

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QVBoxLayout* buildPicture();
    QGridLayout* buildMoonTable();
    QGridLayout* buildInstantRows();
    void redraw();

    QPointer<SkyContext> m_sky;
    astro::JupiterMoonCoordinates m_moons;
    bool m_computed = false;
};
