#pragma once

#include <QString>

// What the editor tells the user. A timed note goes to the message window
// that closes itself; an error is a modal box.
struct EditorNote {
    enum class Kind { Timed, Error, Information };
    Kind kind = Kind::Timed;
    QString text;
    bool operator==(const EditorNote&) const = default;
};

namespace EditorMessages {
inline QString FileNotFound() { return QStringLiteral("Tiedostoa ei löydy "); }
inline QString FolderError() { return QStringLiteral("Hakemistovirhe"); }
inline QString NotAScript() { return QStringLiteral("Ei bat-tiedosto "); }
inline QString StartError() { return QStringLiteral("Ohjelmavirhe "); }
inline QString CopyError() { return QStringLiteral("Tiedoston kopiointivirhe"); }
inline QString NothingToPrint() { return QStringLiteral("Ei tulostettavaa tekstiä"); }
inline QString NotFound() { return QStringLiteral(" ei löydy"); }
inline QString SavedTo(const QString& path) { return QStringLiteral("Tallennettu tiedostoon ") + path; }
inline QString Restored(const QString& backup, const QString& path)
{
    return backup + QStringLiteral(" palautettu tiedostoksi ") + path;
}
inline QString RemoveMarksFirst()
{
    return QStringLiteral("Poista merkit ennen tallennusta toiminnolla ´Näytä ilman´. ");
}
// A save or undo the file system refused; the file on disk is unchanged.
inline QString SaveFailed(const QString& path) { return QStringLiteral("Tiedostoa ei voitu tallentaa: ") + path; }
inline QString BackupFailed(const QString& backup)
{
    return QStringLiteral("Varmuuskopiota ei voitu tehdä, tiedostoa ei tallennettu: ") + backup;
}
inline QString RestoreFailed(const QString& path) { return QStringLiteral("Tiedostoa ei voitu palauttaa: ") + path; }
// A Windows-1252 file saved as UTF-8 rather than losing a character.
inline QString SavedAsUtf8(const QString& character)
{
    return QStringLiteral("Tiedosto tallennettiin UTF-8-muodossa, koska Windows-1252 ei tunne merkkiä \u201C") +
           character + QStringLiteral("\u201D");
}
// The same for a text that opens with the three characters of a UTF-8 mark.
inline QString SavedAsUtf8ForItsOpening()
{
    return QStringLiteral("Tiedosto tallennettiin UTF-8-muodossa, koska Windows-1252-tiedoston alku "
                          "\u201C\u00EF\u00BB\u00BF\u201D luettaisiin UTF-8-tunnisteeksi");
}
} // namespace EditorMessages
