// The reminder editor's search window "Etsi": finds a text among the messages.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TEdi3Form;

// The reminder editor's search: finds a text in the grid's message column,
// case-blind with the Finnish letters. Destroyed when closed.
class TLook1Form : public QWidget {
    Q_OBJECT
public:
    explicit TLook1Form(TEdi3Form* editor);

    // The editor's "&Etsi": show with the focus in the search box.
    void showSearch();
    void SearchMessages();

    int currentRow() const { return m_currentRow; }
    bool found() const { return m_found; }

private:
    void btFindClick();
    void btNextClick();
    void edSearchChange();

    TEdi3Form* m_editor = nullptr;
    QLineEdit* edSearch = nullptr;
    QLabel* lbStatus = nullptr;
    QPushButton* btFind = nullptr;
    QPushButton* btNext = nullptr;
    QPushButton* btClose = nullptr;
    int m_currentRow = -1;
    bool m_found = false;
};
