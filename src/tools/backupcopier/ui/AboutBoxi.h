#pragma once
// The backup copier's about box: its name, its version and where to reach the maker.

#include <QDialog>

class QLabel;

class TAboutBoxi : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBoxi(QWidget* parent = nullptr);

    static QString webAddress();
    static QString mailAddress();

private:
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* lbMail = nullptr;
    QLabel* lbWeb = nullptr;
};
