#pragma once

// The converter's help box "Info": how to use Rahix, in Finnish and in English side by side.

#include <QDialog>

class TAvboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAvboutBox(QWidget* parent = nullptr);

    // The help lines of each panel, top to bottom.
    static QStringList finnishLines();
    static QStringList englishLines();

protected:
    void showEvent(QShowEvent* event) override;
};
