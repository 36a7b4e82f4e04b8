#pragma once

#include "sky/SkyContext.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;
class SingleInstance;
class TCalForm;
class TEdi3Form;
class TForm3;
class TMamForm;
class TMessForm;
class TOrbistoForm;
class TPlanetForm;
class TSetForm;
class TTimeForm;
class TUniForm;
class TVerForm;

// Tiksuno3's application object: it creates and owns every window, wires the
// clock window's menu to them and installs the hooks through which logic and
// windows reach one another. Permanent windows are made at start in their
// order; the others on first use.
class TiksuApplication : public QObject {
    Q_OBJECT
public:
    explicit TiksuApplication(SingleInstance& instance);
    ~TiksuApplication() override;

    // Makes the permanent windows and shows the clock window.
    void start();

    TMamForm* mamForm() const { return m_mam.get(); }
    TMessForm* messForm() const { return m_mess.get(); }

private:
    void wireMenu();
    void wireSky();
    void installHooks();
    TSetForm* setForm();
    TTimeForm* timeForm();
    void showVersionWindow();
    void showAboutBox();
    TForm3* outputWindow();

    SingleInstance& m_instance;
    SkyContext m_sky;
    // The permanent windows, in their start-up order; destroyed in reverse.
    std::unique_ptr<TMamForm> m_mam;
    std::unique_ptr<TMessForm> m_mess;
    std::unique_ptr<TUniForm> m_uni;
    std::unique_ptr<TCalForm> m_cal;
    std::unique_ptr<TEdi3Form> m_edi3;
    std::unique_ptr<TOrbistoForm> m_orbisto;
    std::unique_ptr<TPlanetForm> m_planet;
    std::unique_ptr<TForm3> m_output;
    // Windows that destroy themselves when closed.
    QPointer<TSetForm> m_set;
    QPointer<TTimeForm> m_time;
    QPointer<TVerForm> m_ver;
};

// Brings a window to the front, showing it when hidden.
void ShowWindow(QWidget* window);
