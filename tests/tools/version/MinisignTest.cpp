/*
 * Checks the program's own minisign verification against signatures and keys made by the real
 * minisign tool. The first test signs fresh content, damages the signature or the content in one
 * chosen way, writes both back and verifies them from memory and from files. Where a row allows
 * it, the tool gives its verdict on the same files as a cross-check. The second test parses the
 * tool's public key in its accepted shapes and a set of broken ones.
 */
#include "tools/version/Minisign.h"

#include "core/AtomicFile.h"

#include "MinisignTool.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstring>

using testsupport::TempDir;

namespace {

// The content: a little over 100 kB, different in every run.
QByteArray someArchiveBytes()
{
    // The size is 102417, no multiple of 4, so the fill covers 25604 numbers or 102416 bytes and
    // the last byte stays zero.
    QByteArray bytes(100 * 1024 + 17, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

// Replaces line `index` of a signature file (0-based, CR LF or LF).
QByteArray withLine(const QByteArray& file, int index, const QByteArray& line)
{
    // Splitting at LF keeps the empty piece after the last line end, so joining restores the file
    // exactly. The index must exist: 0 is the untrusted comment, 1 the signature, 2 the trusted
    // comment and 3 the signature over it.
    QList<QByteArray> lines = file.split('\n');
    lines[index] = line;
    return lines.join('\n');
}

// Gives an empty array when the file has no such line.
QByteArray lineOf(const QByteArray& file, int index) { return file.split('\n').value(index); }

// Changes bytes of the signature line's decoded blob and encodes it again.
QByteArray withBlobBytes(const QByteArray& file, int offset, const QByteArray& bytes)
{
    // The blob starts with two bytes of algorithm, then eight of key id, then the signature. The
    // new bytes replace as many old ones, so the length stays valid and only the chosen field
    // changes.
    QByteArray blob = QByteArray::fromBase64(lineOf(file, 1));
    blob.replace(offset, bytes.size(), bytes);
    return withLine(file, 1, blob.toBase64());
}

// What is done between signing and verifying. SignedByOtherKey and OtherKeyUnderOurId also decide
// which key signs.
enum class Change {
    None,
    TamperedContent,
    SignedByOtherKey,
    OtherKeyUnderOurId,
    TrustedCommentEdited,
    GlobalSignatureFlipped,
    UnknownAlgorithm,
    CrLfLines,
    Unsigned,
    SignatureLineCut,
    ExtraLine,
};

struct Row {
    const char* what;
    Change change;
    SignatureStatus expected;
    // When false the tool is not asked at all.
    bool toolAgrees; // minisign -V gives the same verdict
};

} // namespace

TEST(Minisign, SignaturesMadeByTheToolAreCheckedInBothForms)
{
    TempDir dir;
    MinisignKeyPair ours(dir.file(QStringLiteral("ours/")));
    MinisignKeyPair other(dir.file(QStringLiteral("other/")));
    ASSERT_TRUE(ours.ok() && other.ok()) << "the minisign program is needed (scripts/setup installs it)";
    const MinisignPublicKey key = ours.publicKey();
    const QByteArray ourKeyId(reinterpret_cast<const char*>(key.keyId.data()), 8);

    const Row rows[] = {
        {"untouched", Change::None, SignatureStatus::Valid, true},
        {"one byte of the archive changed", Change::TamperedContent, SignatureStatus::BadSignature, true},
        {"signed by another key", Change::SignedByOtherKey, SignatureStatus::OtherKey, true},
        {"another key's signature under our key id", Change::OtherKeyUnderOurId, SignatureStatus::BadSignature, true},
        {"trusted comment edited", Change::TrustedCommentEdited, SignatureStatus::BadTrustedComment, true},
        {"comment signature changed", Change::GlobalSignatureFlipped, SignatureStatus::BadTrustedComment, true},
        {"unknown algorithm", Change::UnknownAlgorithm, SignatureStatus::UnknownAlgorithm, true},
        {"CR LF line ends", Change::CrLfLines, SignatureStatus::Valid, true},
        {"no signature at all", Change::Unsigned, SignatureStatus::Malformed, true},
        {"signature line cut short", Change::SignatureLineCut, SignatureStatus::Malformed, true},
        {"a fifth line", Change::ExtraLine, SignatureStatus::Malformed, false},
    };

    // The legacy form signs the content itself and the other signs its hash, so every kind of
    // damage is tried on both paths.
    for (const bool legacy : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (legacy ? " (legacy Ed)" : " (prehashed ED)"));
            const QString archive = dir.file(QStringLiteral("release.zip"));
            const QString signature = archive + QStringLiteral(".minisig");
            QByteArray content = someArchiveBytes();
            dir.write(QStringLiteral("release.zip"), content);
            const QString comment = QStringLiteral("file:release.zip version:3.3.0.1");
            // OtherKeyUnderOurId is signed by the other key and gets our key id afterwards. It
            // passes the id comparison and has to fail on the signature itself, where
            // SignedByOtherKey already stops at the id.
            const MinisignKeyPair& signer =
                row.change == Change::SignedByOtherKey || row.change == Change::OtherKeyUnderOurId ? other : ours;
            ASSERT_TRUE(signer.sign(archive, legacy, comment));
            QByteArray sig = dir.read(QStringLiteral("release.zip.minisig"));
            ASSERT_TRUE(sig.startsWith("untrusted comment: "));
            // Confirms that the tool really produced the form this pass is meant to test.
            EXPECT_EQ(QByteArray::fromBase64(lineOf(sig, 1)).left(2), QByteArray(legacy ? "Ed" : "ED"));

            switch (row.change) {
            case Change::TamperedContent:
                // Flips one bit in the middle and keeps the length, so the content alone gives the
                // change away.
                content[content.size() / 2] = char(content[content.size() / 2] ^ 0x01);
                break;
            case Change::OtherKeyUnderOurId:
                sig = withBlobBytes(sig, 2, ourKeyId);
                break;
            case Change::TrustedCommentEdited:
                // The content's signature still holds here. The edit shows only against the second
                // signature, on the last line, which covers the trusted comment.
                sig = withLine(sig, 2, "trusted comment: file:release.zip version:9.9.9.9");
                break;
            case Change::GlobalSignatureFlipped: {
                QByteArray global = QByteArray::fromBase64(lineOf(sig, 3));
                global[5] = char(global[5] ^ 0x40);
                sig = withLine(sig, 3, global.toBase64());
                break;
            }
            case Change::UnknownAlgorithm:
                sig = withBlobBytes(sig, 0, "Ex");
                break;
            case Change::CrLfLines:
                sig.replace("\n", "\r\n");
                break;
            case Change::Unsigned:
                sig.clear();
                break;
            case Change::SignatureLineCut:
                // 40 base64 characters decode to 30 bytes, where a whole blob has 2 + 8 + 64 = 74.
                sig = withLine(sig, 1, lineOf(sig, 1).left(40));
                break;
            case Change::ExtraLine:
                sig += "untrusted comment: more\n";
                break;
            case Change::None:
            case Change::SignedByOtherKey:
                break;
            }
            // Both files are written again in every case, so the file check and the tool see the
            // same bytes as the check from memory.
            dir.write(QStringLiteral("release.zip"), content);
            dir.write(QStringLiteral("release.zip.minisig"), sig);

            const SignatureCheck fromBytes = VerifyMinisign(key, sig, content);
            const SignatureCheck fromFiles = VerifyMinisignFile(key, signature, archive);
            EXPECT_EQ(fromBytes.status, row.expected);
            EXPECT_EQ(fromFiles.status, row.expected);
            if (row.expected == SignatureStatus::Valid) {
                EXPECT_EQ(fromBytes.prehashed, !legacy);
                EXPECT_EQ(fromFiles.trustedComment, comment);
            }
            if (row.toolAgrees) {
                // The tool answers only yes or no, so it confirms whether a signature is accepted,
                // not the reason for a refusal.
                EXPECT_EQ(ours.toolAccepts(archive, signature), row.expected == SignatureStatus::Valid);
            }
        }
    }
}

TEST(Minisign, PublicKeyIsReadFromTheToolsFileOrItsKeyLine)
{
    TempDir dir;
    MinisignKeyPair pair(dir.path());
    ASSERT_TRUE(pair.ok());
    const QByteArray file = pair.publicKeyFile();
    const QByteArray line = lineOf(file, 1);
    const auto fromFile = ParseMinisignPublicKey(file);
    const auto fromLine = ParseMinisignPublicKey(line);
    ASSERT_TRUE(fromFile && fromLine);
    EXPECT_EQ(fromFile->key, fromLine->key);
    EXPECT_EQ(fromFile->keyId, fromLine->keyId);
    // The tool names the key by its id, a little-endian number shown in hexadecimal.
    quint64 id = 0;
    // Starts at the last byte because that is the most significant one: an id beginning 34 12 with
    // zeros after it becomes 0x1234.
    for (int i = 7; i >= 0; --i)
        id = (id << 8) | fromFile->keyId[size_t(i)];
    bool ok = false;
    EXPECT_EQ(lineOf(file, 0).split(' ').last().toULongLong(&ok, 16), id) << lineOf(file, 0).constData();
    EXPECT_TRUE(ok);

    QByteArray secret;
    ASSERT_TRUE(ReadWholeFile(pair.secretKeyPath(), secret));
    // Near misses as well as nonsense: dropping four base64 characters takes three bytes from the
    // key and "AAAA" adds three, so both still decode but have the wrong length. The last entry
    // holds two key lines and must not be read as either of them.
    const QByteArray rejected[] = {
        QByteArray(),
        "RWQ",
        line.left(line.size() - 4),
        line + "AAAA",
        QByteArray::fromBase64(line).replace(0, 2, "ED").toBase64(), // a key is always "Ed"
        secret,
        "untrusted comment: x\n" + line + "\n" + line,
    };
    for (const QByteArray& text : rejected)
        EXPECT_FALSE(ParseMinisignPublicKey(text).has_value()) << text.constData();
}
