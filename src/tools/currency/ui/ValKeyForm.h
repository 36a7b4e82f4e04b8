#pragma once

// The currency converter "Rahix": an amount in one currency shown in all 47, with rates typed, fetched or stored.

#include "tools/currency/Conversion.h"
#include "tools/currency/CurrencyTable.h"
#include "tools/currency/RatesService.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TAvboutBox;
class TLoadForm;

// Opened from the clock window's menu, at most one at a time; destroyed when
// closed, after saving "rahix.ini". The rates, the address, their date and
// their download belong to the rates service the window is given, which
// outlives it; the window shows them, edits them and follows its signals.
class TValKeyForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TValKeyForm(RatesService* rates, QWidget* parent = nullptr);
    ~TValKeyForm() override;

    // Handlers, public so that tests drive them as the user does.
    void CountThemClick();
    void CurrencyClick(int index);
    void Size1Click();
    void GetRates1Click();
    void OwnSave1Click();
    void Reset1Click();
    void Help1Click();
    void Close1Click();
    void lbRefreshClick();
    // Writes "rahix.ini"; false (and the user told) when it could not be written.
    bool SaveRates();

    // The download window while it exists.
    TLoadForm* loadForm() const;
    // The help box while it is open.
    TAvboutBox* helpBox() const;
    QString statusText() const;

    // Today's date for "Show" and "&Tallenna"; tests give their own.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildAmountPanel(int boxWidth);
    QList<QWidget*> buildColumns(int boxWidth);
    void buildAddressRows(QGridLayout* column);
    void buildMenu();
    void connectRates();
    void FormCreate();
    void applySize(QSize size);
    QSize fullSize() const;
    void showOutcome(const ConversionOutcome& outcome);
    void showRates();
    void fetchFinished(const RatesFetchEnd& end);
    void setRefreshCaption(const QString& text, bool underlined);

    RatesService* m_rates;
    std::function<QDate()> m_today;
    QPointer<TLoadForm> m_load;
    QPointer<TAvboutBox> m_helpBox;
    bool m_shown = false;

    QWidget* m_content = nullptr; // every control; the window shows as much as its size allows
    QWidget* m_firstColumn = nullptr;
    std::array<QRadioButton*, kCurrencyCount> m_buttons{};
    std::array<QLineEdit*, kCurrencyCount> m_rateBoxes{};
    std::array<QLineEdit*, kCurrencyCount> m_sumBoxes{};
    QLineEdit* edFeed = nullptr;
    QLabel* lblFeed = nullptr;
    QLabel* lbRefresh = nullptr;
    QLabel* lbDate = nullptr;
    QLineEdit* edUrl = nullptr;
    QCheckBox* cbUpdate = nullptr;
    QLabel* StatusBar1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* Size1 = nullptr;
    QAction* GetRates1 = nullptr;
    QAction* OwnSave1 = nullptr;
    QAction* Reset1 = nullptr;
    QAction* Help1 = nullptr;
};
