#pragma once

#include "tools/version/Minisign.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A key pair made by the real minisign program in a folder of the test's,
// and signing and checking through that program, so the format is the one
// the tool people use writes and reads.
class MinisignKeyPair {
public:
    explicit MinisignKeyPair(const QString& folder); // folder ends with "/"

    bool ok() const { return m_ok; }
    MinisignPublicKey publicKey() const;
    QByteArray publicKeyFile() const; // the whole .pub file
    QString publicKeyPath() const { return m_folder + QStringLiteral("minisign.pub"); }
    QString secretKeyPath() const { return m_folder + QStringLiteral("minisign.key"); }

    // Writes `file` + ".minisig" (or `signaturePath`); true when minisign succeeded.
    bool sign(const QString& file, bool legacy, const QString& trustedComment = {},
              const QString& signaturePath = {}) const;
    // minisign's own verdict on a file and a signature under this key.
    bool toolAccepts(const QString& file, const QString& signaturePath) const;

private:
    QString m_folder;
    bool m_ok = false;
};

// Runs a program with arguments and no shell; its exit code, -1 when it did not run.
int RunProgram(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
               const QString& workingFolder = {});
