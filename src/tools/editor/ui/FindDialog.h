// The text editor's find dialog: a search text and "Etsi seuraava".
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The text editor's find dialog: one search text and "Etsi seuraava"; no
// case, whole-word or direction options, since the search ignores case and
// always runs forward.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString findText() const;
    void setFindText(const QString& text);
    // Shows the dialog with the search text selected, ready for typing.
    void openAt(const QPoint& topLeft);

signals:
    // "Etsi seuraava" with a search text.
    void findNext(const QString& text);

private:
    QLineEdit* edFind = nullptr;
    QPushButton* btNext = nullptr;
    QPushButton* btCancel = nullptr;
};
