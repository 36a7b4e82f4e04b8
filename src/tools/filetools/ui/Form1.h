#pragma once

#include <QMainWindow>
#include <QStringList>

class QPlainTextEdit;

// The processed-folders window "Käsitellyt kansiot ja tiedostot": the log of
// a subfolder run, a line per folder and per file. Kept for the run; closing hides it.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    void clearLines();
    void addLine(const QString& line);
    QStringList lines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString settingsPath() const;
    QPlainTextEdit* Memo1 = nullptr;
};
