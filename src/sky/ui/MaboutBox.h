// The sky tools' about box: product, version and where the formulas come from.
#pragma once

#include <QDialog>

class QLabel;

// The sky tools' about box: product, version, the source of the formulas and
// where to reach the maker. Destroyed when closed.
class TMaboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TMaboutBox(QWidget* parent = nullptr);

    static QString webAddress();
    static QString mailAddress();

private:
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QLabel* lbWeb = nullptr;
    QLabel* lbMail = nullptr;
};
