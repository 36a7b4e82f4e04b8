/*
 * Parses minisign keys and signature files and verifies content against them with libsodium. Both
 * verify functions take the same path: parseSignature() splits the signature file, checkHeader()
 * compares algorithm and key id, and finish() checks the two Ed25519 signatures. The first step
 * that fails decides the status, so a bad header is reported before any content is hashed.
 * sodiumReady() has to succeed before the other libsodium calls.
 */
#include "tools/version/Minisign.h"

#include <QFile>

#include <sodium.h>

#include <cstring>
#include <vector>

namespace {

constexpr char kUntrustedPrefix[] = "untrusted comment: ";
constexpr char kTrustedPrefix[] = "trusted comment: ";
constexpr qsizetype kSignatureBytes = 64;
constexpr qint64 kReadChunk = 1 << 16;

bool sodiumReady()
{
    // sodium_init() gives 0 the first time, 1 when the library was already set up and -1 on
    // failure, hence >= 0. The static keeps the answer, so a failure is not retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Strict base64 of exactly `size` bytes; anything else is refused.
bool decodeBase64(const QByteArray& text, unsigned char* out, size_t size)
{
    if (text.isEmpty())
        return false;
    size_t written = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out, size, text.constData(), size_t(text.size()), nullptr, &written, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return false;
    // The decoder stops quietly at the first character that is not base64, so the end pointer must
    // be compared to catch trailing text. Shorter input decodes without an error and is caught by
    // the size.
    return written == size && end == text.constData() + text.size();
}

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        // Lets CRLF files through. A carriage return left on the trusted comment would become part
        // of the signed bytes and break the second signature.
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // A final newline yields an empty last element: "a\nb\n" splits into three. Blank lines in the
    // middle stay and make the callers' line counts fail.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

struct ParsedSignature {
    unsigned char algorithm[2];
    unsigned char keyId[8];
    unsigned char signature[kSignatureBytes];
    // Kept as raw bytes, since the global signature covers exactly these; a round trip through
    // QString could alter invalid UTF-8.
    QByteArray trustedComment;
    unsigned char globalSignature[kSignatureBytes];
};

// Reads the four lines of a signature file; the status says what was wrong.
SignatureStatus parseSignature(const QByteArray& file, ParsedSignature& out)
{
    if (file.size() > kMaxSignatureFileBytes)
        return SignatureStatus::Malformed;
    const QList<QByteArray> lines = splitLines(file);
    if (lines.size() != 4 || !lines[0].startsWith(kUntrustedPrefix) || !lines[2].startsWith(kTrustedPrefix))
        return SignatureStatus::Malformed;
    // Algorithm at 0, key id at 2, signature at 10: 74 bytes in all, which is a line of 100 base64
    // characters.
    unsigned char blob[2 + 8 + kSignatureBytes];
    if (!decodeBase64(lines[1], blob, sizeof blob))
        return SignatureStatus::Malformed;
    std::memcpy(out.algorithm, blob, 2);
    std::memcpy(out.keyId, blob + 2, 8);
    std::memcpy(out.signature, blob + 10, kSignatureBytes);
    out.trustedComment = lines[2].mid(qsizetype(std::strlen(kTrustedPrefix)));
    if (!decodeBase64(lines[3], out.globalSignature, kSignatureBytes))
        return SignatureStatus::Malformed;
    return SignatureStatus::Valid;
}

bool isPrehashed(const ParsedSignature& sig) { return sig.algorithm[0] == 'E' && sig.algorithm[1] == 'D'; }
bool isLegacy(const ParsedSignature& sig) { return sig.algorithm[0] == 'E' && sig.algorithm[1] == 'd'; }

// The checks that do not need the content: algorithm and key id.
SignatureStatus checkHeader(const MinisignPublicKey& key, const ParsedSignature& sig)
{
    if (!isPrehashed(sig) && !isLegacy(sig))
        return SignatureStatus::UnknownAlgorithm;
    // The id only names the key and gives a clearer message on a mismatch; the proof is the
    // signature check in finish().
    if (std::memcmp(sig.keyId, key.keyId.data(), key.keyId.size()) != 0)
        return SignatureStatus::OtherKey;
    return SignatureStatus::Valid;
}

// `message` is the BLAKE2b-512 hash for "ED" and the content itself for "Ed".
SignatureCheck finish(const MinisignPublicKey& key, const ParsedSignature& sig, const unsigned char* message,
                      size_t messageSize)
{
    SignatureCheck check;
    check.prehashed = isPrehashed(sig);
    if (crypto_sign_verify_detached(sig.signature, message, messageSize, key.key.data()) != 0) {
        check.status = SignatureStatus::BadSignature;
        return check;
    }
    // The second signature covers the 64 signature bytes followed by the comment without its
    // prefix, so a comment of 20 bytes makes a message of 84.
    QByteArray global(reinterpret_cast<const char*>(sig.signature), kSignatureBytes);
    global += sig.trustedComment;
    if (crypto_sign_verify_detached(sig.globalSignature, reinterpret_cast<const unsigned char*>(global.constData()),
                                    size_t(global.size()), key.key.data()) != 0) {
        check.status = SignatureStatus::BadTrustedComment;
        return check;
    }
    check.status = SignatureStatus::Valid;
    // Filled in only after both signatures hold, so a failed check carries no comment text.
    check.trustedComment = QString::fromUtf8(sig.trustedComment);
    return check;
}

SignatureCheck failed(SignatureStatus status)
{
    SignatureCheck check;
    check.status = status;
    return check;
}

} // namespace

std::optional<MinisignPublicKey> ParseMinisignPublicKey(const QByteArray& text)
{
    QList<QByteArray> lines = splitLines(text.trimmed());
    // With the comment line removed, a whole key file and a bare key line are handled alike.
    if (lines.size() == 2 && lines[0].startsWith(kUntrustedPrefix))
        lines.removeFirst();
    if (lines.size() != 1 || !sodiumReady())
        return std::nullopt;
    unsigned char blob[2 + 8 + 32];
    // Keys carry "Ed" whichever form the signatures take; "ED" appears only in signatures. The 42
    // bytes are the tag, the key id and the 32-byte key.
    if (!decodeBase64(lines[0].trimmed(), blob, sizeof blob) || blob[0] != 'E' || blob[1] != 'd')
        return std::nullopt;
    MinisignPublicKey key;
    std::memcpy(key.keyId.data(), blob + 2, key.keyId.size());
    std::memcpy(key.key.data(), blob + 10, key.key.size());
    return key;
}

SignatureCheck VerifyMinisign(const MinisignPublicKey& key, const QByteArray& signatureFile, const QByteArray& content)
{
    if (!sodiumReady())
        return failed(SignatureStatus::Unreadable);
    ParsedSignature sig;
    SignatureStatus status = parseSignature(signatureFile, sig);
    if (status == SignatureStatus::Valid)
        status = checkHeader(key, sig);
    if (status != SignatureStatus::Valid)
        return failed(status);
    const auto* data = reinterpret_cast<const unsigned char*>(content.constData());
    if (isLegacy(sig))
        return finish(key, sig, data, size_t(content.size()));
    // BYTES_MAX is 64, the 512-bit hash the format signs. BLAKE2b mixes the output length into its
    // state, so a shorter buffer would give a different hash, not a prefix of this one.
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, data, size_t(content.size()), nullptr, 0);
    return finish(key, sig, hash, sizeof hash);
}

SignatureCheck VerifyMinisignFile(const MinisignPublicKey& key, const QString& signaturePath,
                                  const QString& contentPath)
{
    if (!sodiumReady())
        return failed(SignatureStatus::Unreadable);
    QFile sigFile(signaturePath);
    if (!sigFile.open(QIODevice::ReadOnly))
        return failed(SignatureStatus::Unreadable);
    // One byte past the limit is enough for parseSignature() to refuse an overlong file: 8193 is
    // more than 8192, and the rest is never read.
    const QByteArray sigBytes = sigFile.read(kMaxSignatureFileBytes + 1);
    ParsedSignature sig;
    SignatureStatus status = parseSignature(sigBytes, sig);
    if (status == SignatureStatus::Valid)
        status = checkHeader(key, sig);
    if (status != SignatureStatus::Valid)
        return failed(status);

    QFile content(contentPath);
    if (!content.open(QIODevice::ReadOnly))
        return failed(SignatureStatus::Unreadable);
    if (isLegacy(sig)) {
        // The legacy form signs the bytes themselves; Ed25519 needs them whole.
        const QByteArray all = content.readAll();
        // readAll() returns whatever it got before an error, so without this test a read failure
        // would show up as a bad signature.
        if (content.error() != QFileDevice::NoError)
            return failed(SignatureStatus::Unreadable);
        return finish(key, sig, reinterpret_cast<const unsigned char*>(all.constData()), size_t(all.size()));
    }
    crypto_generichash_state state;
    // No key and the same output length as in VerifyMinisign(), so both functions arrive at the
    // same hash.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<char> buffer(kReadChunk);
    for (;;) {
        // Chunk borders do not affect the hash. A file of 150000 bytes is typically read as 65536,
        // 65536 and 18928, then 0 ends the loop; a negative count is a read error and must not
        // pass for the end.
        const qint64 n = content.read(buffer.data(), kReadChunk);
        if (n < 0)
            return failed(SignatureStatus::Unreadable);
        if (n == 0)
            break;
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<unsigned long long>(n));
    }
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, hash, sizeof hash);
    return finish(key, sig, hash, sizeof hash);
}

QString SignatureStatusText(SignatureStatus status)
{
    switch (status) {
    case SignatureStatus::Valid:
        return QStringLiteral("Allekirjoitus on kunnossa");
    case SignatureStatus::Malformed:
        return QStringLiteral("Allekirjoitustiedosto ei kelpaa");
    case SignatureStatus::UnknownAlgorithm:
        return QStringLiteral("Allekirjoituksen menetelmää ei tunneta");
    case SignatureStatus::OtherKey:
        return QStringLiteral("Allekirjoitus on tehty vieraalla avaimella");
    case SignatureStatus::BadSignature:
        return QStringLiteral("Tiedosto ei vastaa allekirjoitusta");
    case SignatureStatus::BadTrustedComment:
        return QStringLiteral("Allekirjoituksen luotettu kommentti on muutettu");
    case SignatureStatus::Unreadable:
        return QStringLiteral("Tiedostoa tai allekirjoitusta ei voi lukea");
    }
    // Reached only by a value outside the enum, since each named status returns above.
    return {};
}
