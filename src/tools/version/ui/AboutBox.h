// The main program's about box: product, version, the tray icon's clicks, the maker's contact.
#pragma once

#include "tools/version/AboutInfo.h"

#include <QDialog>

class LinkLabel;
class QLabel;
class QPushButton;

// Shown modally; destroyed when closed.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr, QString mailAddress = MakerMailAddress(),
                       QString webAddress = MakerWebAddress());

    void lbMailClick();
    void lbWebClick();

private:
    QString m_mail;
    QString m_web;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments1 = nullptr;
    QLabel* Comments2 = nullptr;
    LinkLabel* lbMail = nullptr;
    LinkLabel* lbWeb = nullptr;
    QPushButton* OKButton = nullptr;
};
