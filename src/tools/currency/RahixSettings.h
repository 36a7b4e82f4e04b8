#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// "rahix.ini": the converter's address, date, stored rates and position, in
// section [ValKeyForm] of the program's INI store.

inline constexpr const char* kRahixSection = "ValKeyForm";

// The rates page asked for when no address is stored: the European Central
// Bank's daily euro reference rates.
QString DefaultRatesUrl();

struct FormPlace {
    int top = 0;
    int left = 0;
    bool operator==(const FormPlace&) const = default;
};

struct RahixSettings {
    bool dated = false;             // the file had a Date; nothing else is read without one
    QString date;                   // lbDate's caption
    QString url;                    // the address box; empty when not dated
    std::optional<FormPlace> place; // the window's top and left
    QStringList rates;              // 47 rate box texts in screen order; former currencies built in
    bool update = false;            // "Update": fetch the rates when the window opens
};

// A missing file or Date gives empty boxes and address, as a first start.
RahixSettings LoadRahixSettings(const QString& iniPath);

struct RahixSave {
    QString url;
    QString date;
    QStringList rates; // 47 rate box texts in screen order; only the stored 35 are written
    QDate today;       // written as Show
    bool update = false;
    std::optional<FormPlace> place; // none while minimized or maximized: Form keeps its value
};

// Writes Url, Date, the 35 rates, Show, Update and Form in that order, each
// straight to the file. False when a write failed.
bool SaveRahixSettings(const QString& iniPath, const RahixSave& save);
