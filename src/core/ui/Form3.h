// The output window: result lines of the file tools and the start-up checks, printable.
#pragma once

#include <QMainWindow>

class QPlainTextEdit;
class QPrinter;

// The output window: collects result lines and prints them.
class TForm3 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // Showing the window empties it.
    void showOutput();
    void addLine(const QString& line);
    QStringList lines() const;
    // The folder line printed above the list.
    void setPrintFolder(const QString& folder) { m_folder = folder; }
    void PrintOutput();
    void printTo(QPrinter& printer) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString settingsPath() const;
    QPlainTextEdit* Memo1 = nullptr;
    QString m_folder;
};
