#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// Release archives are signed in the minisign format: Ed25519 over the
// BLAKE2b-512 hash of the file ("ED", what the signing tool writes by
// default) or over the file itself ("Ed", the legacy form). A second
// signature covers the signature and the trusted comment, so the comment
// cannot be swapped either.

struct MinisignPublicKey {
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, 32> key{};
};

// The public key as its base64 line ("RW..."), or a whole public key file
// (an untrusted comment line, then that line). Nothing when malformed.
std::optional<MinisignPublicKey> ParseMinisignPublicKey(const QByteArray& text);

enum class SignatureStatus {
    Valid,
    Malformed,         // not a signature file of this format
    UnknownAlgorithm,  // neither "ED" nor "Ed"
    OtherKey,          // made with a key other than the trusted one
    BadSignature,      // the file is not the one that was signed
    BadTrustedComment, // the trusted comment or its signature was changed
    Unreadable,        // the file or its signature could not be read
};

struct SignatureCheck {
    SignatureStatus status = SignatureStatus::Malformed;
    bool prehashed = false; // "ED"
    QString trustedComment; // only meaningful when valid
    bool valid() const { return status == SignatureStatus::Valid; }
};

// Longest signature file read; the format's own lines are far shorter.
inline constexpr qsizetype kMaxSignatureFileBytes = 8192;

// Checks the signature file's bytes against the signed content and the
// trusted key. Pure: no files, no state.
SignatureCheck VerifyMinisign(const MinisignPublicKey& key, const QByteArray& signatureFile, const QByteArray& content);

// The same for files on disk; the prehashed form is hashed while reading, so
// a large archive is never held in memory for it.
SignatureCheck VerifyMinisignFile(const MinisignPublicKey& key, const QString& signaturePath,
                                  const QString& contentPath);

// Finnish reason for a failed check, for the status line.
QString SignatureStatusText(SignatureStatus status);
