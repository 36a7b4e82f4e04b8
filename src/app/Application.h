#pragma once

#include "core/SettingsFiles.h"
#include "sky/SkyContext.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DesktopNotifier;
class QWidget;
class RatesService;
class SingleInstance;
class TAlmanacForm;
class TAlmForm;
class TCalForm;
class TConvForm;
class TEdi3Form;
class TForm2;
class TEdiForm;
class TEggForm;
class TForm3;
class TIdentifyForm;
class TJupiterForm;
class TMainForm;
class TMamForm;
class TMessForm;
class TMeterForm;
class TOrbistoForm;
class TPlanetForm;
class TSetForm;
class TStarForm;
class TTimeForm;
class TValKeyForm;
class TVerForm;
class TimeCorrection;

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
    // The text editor and the egg timer; null until first opened.
    TEdiForm* ediForm() const;
    TEggForm* eggForm() const { return m_egg.get(); }
    // Alarms to the desktop's notification service.
    DesktopNotifier* desktopNotifier() const { return m_notifier.get(); }

private:
    void wireMenu();
    void wireSky();
    void installHooks();
    void wireAlmanac();
    TAlmanacForm* almanacForm();
    TAlmForm* almForm();
    void wireTools();
    void showTextEditor();
    TSetForm* setForm();
    TEdi3Form* edi3Form();
    TCalForm* calForm();
    TPlanetForm* planetForm();
    TTimeForm* timeForm();
    void showVersionWindow();
    void showAboutBox();
    TForm3* outputWindow();
    // The star, identification and Jupiter windows: made on first use, kept for the run.
    void wireStars();
    TStarForm* starForm();
    TIdentifyForm* identifyForm();
    TJupiterForm* jupiterForm();
    TValKeyForm* valKeyForm();
    TMainForm* kansixForm();
    TMeterForm* meterForm();

    SingleInstance& m_instance;
    // The services the windows show and use; the settings files first and gone last.
    SettingsFiles m_settingsFiles;
    SkyContext m_sky;
    std::unique_ptr<TimeCorrection> m_timeCorrection;
    std::unique_ptr<DesktopNotifier> m_notifier;
    // The permanent windows, in their start-up order; destroyed in reverse. Those
    // after the sky window are made on first use and kept.
    std::unique_ptr<TMamForm> m_mam;
    std::unique_ptr<TMessForm> m_mess;
    std::unique_ptr<TCalForm> m_cal;
    std::unique_ptr<TEdi3Form> m_edi3;
    std::unique_ptr<TOrbistoForm> m_orbisto;
    std::unique_ptr<TPlanetForm> m_planet;
    std::unique_ptr<TForm3> m_output;
    std::unique_ptr<TStarForm> m_stars;
    std::unique_ptr<TIdentifyForm> m_identify;
    std::unique_ptr<TJupiterForm> m_jupiter;
    // The almanac, made on first use, and the daily sky view, made at the clock window's show.
    std::unique_ptr<TAlmanacForm> m_almanac;
    std::unique_ptr<TAlmForm> m_alm;
    // The file tools: kept once made; they use the output window above.
    std::unique_ptr<TForm2> m_replace;
    std::unique_ptr<TMainForm> m_kansix;
    // Windows made on first use and kept for the run.
    std::unique_ptr<TMeterForm> m_meter;
    // Windows that destroy themselves when closed.
    QPointer<TSetForm> m_set;
    QPointer<TTimeForm> m_time;
    // The currency converter: at most one, made again after it is closed.
    QPointer<TValKeyForm> m_valKey;
    std::unique_ptr<RatesService> m_rates;
    QPointer<TConvForm> m_conv;
    // The text editor goes when closed; the egg timer is made on first use,
    // only hidden, and destroyed first, with its alarm threads.
    QPointer<TEdiForm> m_edi;
    std::unique_ptr<TEggForm> m_egg;
    QPointer<TVerForm> m_ver;
};

// Brings a window to the front, showing it when hidden.
void ShowWindow(QWidget* window);
