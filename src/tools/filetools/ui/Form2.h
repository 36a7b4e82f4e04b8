#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;

// The replace window "Korvaa": the old and new texts of a replacement in
// files or in file names, and whether letter case matters. Stays on top;
// closing hides it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QString oldText() const;
    QString newText() const;
    // "Kirjainkoko ei merkityksellinen": checked and shown.
    bool ignoreCase() const;
    // The case box is offered only for replacing inside files.
    void showCaseBox(bool shown);
    bool caseBoxShown() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* edOldStr = nullptr;
    QLineEdit* edNewStr = nullptr;
    QCheckBox* cbCase = nullptr;
};
