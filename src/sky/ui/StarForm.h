// The star window "Tähdet": the catalogue "Mstars.dat" in a grid, a chosen star's values to the body window.
#pragma once

#include "astro/BodyComputation.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableView;
class QVBoxLayout;

// The grid's rows: a model, so that a catalogue of thousands of records is shown without an
// item object per cell.
class StarGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(QList<QStringList> rows);
    const QList<QStringList>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<QStringList> m_rows;
};

class TStarForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TStarForm(QWidget* parent = nullptr);

    // Reads the catalogue of the data folder into the grid.
    void LoadStarList();
    // A grid click: the row's cells into Edit1 to Edit7.
    void chooseRow(int row);
    // "Tähti&arvot".
    void ValuesClick();
    // The star of Edit1 to Edit7 as the body window takes it.
    astro::StarData chosenStar() const;
    void printPage();
    void printStarList();
    // "Tu&losta tähtiluettelo" on a printer chosen already.
    void printStarListTo(QPrinter& printer) const;
    const StarGridModel& grid() const { return *m_model; }

    QTableView* StringGrid1 = nullptr;
    QLabel* lblNumberStars = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QPushButton* Values = nullptr;

signals:
    // "Tähti&arvot" with a chosen star: the body window shows it as the body "STAR".
    void starValuesRequested(const astro::StarData& star);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QVBoxLayout* buildGrid();
    QVBoxLayout* buildChosenStar();
    void buildMenu();
    std::array<QLineEdit*, 7> edits() const;

    StarGridModel* m_model = nullptr;
};
