// Checking a release archive's signature (both forms) and unpacking a
// release, at the sizes a release has: tens of megabytes, a few dozen files.
#include "tools/version/Minisign.h"
#include "updater/ReleaseExtractor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sodium.h>
#include <zip.h>

#include <cstring>

namespace {

struct Signed {
    MinisignPublicKey key;
    QByteArray signature;
};

// A signature file as the signing tool writes it, made here with libsodium.
Signed signContent(const QByteArray& content, bool prehashed)
{
    if (sodium_init() < 0)
        return {};
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    Signed s;
    std::memcpy(s.key.key.data(), pk, 32);
    randombytes_buf(s.key.keyId.data(), 8);

    QByteArray message = content;
    if (prehashed) {
        message.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash(reinterpret_cast<unsigned char*>(message.data()), crypto_generichash_BYTES_MAX,
                           reinterpret_cast<const unsigned char*>(content.constData()), size_t(content.size()), nullptr,
                           0);
    }
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.constData()),
                         size_t(message.size()), sk);
    QByteArray blob(prehashed ? "ED" : "Ed");
    blob += QByteArray(reinterpret_cast<const char*>(s.key.keyId.data()), 8);
    blob += QByteArray(reinterpret_cast<const char*>(sig), sizeof sig);
    const QByteArray comment = "timestamp:0\tfile:Tiksuno3.zip";
    const QByteArray global = QByteArray(reinterpret_cast<const char*>(sig), sizeof sig) + comment;
    unsigned char globalSig[crypto_sign_BYTES];
    crypto_sign_detached(globalSig, nullptr, reinterpret_cast<const unsigned char*>(global.constData()),
                         size_t(global.size()), sk);
    s.signature = "untrusted comment: bench\n" + blob.toBase64() + "\ntrusted comment: " + comment + "\n" +
                  QByteArray(reinterpret_cast<const char*>(globalSig), sizeof globalSig).toBase64() + "\n";
    return s;
}

QByteArray contentOf(qint64 bytes)
{
    QByteArray content(bytes, '\0');
    randombytes_buf(content.data(), size_t(content.size()));
    return content;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Signature check of a file on disk: state.range(0) megabytes, prehashed or legacy.
void BM_VerifyArchiveFile(benchmark::State& state)
{
    const bool prehashed = state.range(1) != 0;
    const QByteArray content = contentOf(state.range(0) << 20);
    const Signed s = signContent(content, prehashed);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("a.zip")), content);
    writeFile(dir.filePath(QStringLiteral("a.zip.minisig")), s.signature);
    for (auto _ : state) {
        const SignatureCheck check = VerifyMinisignFile(s.key, dir.filePath(QStringLiteral("a.zip.minisig")),
                                                        dir.filePath(QStringLiteral("a.zip")));
        if (!check.valid())
            state.SkipWithError("signature not accepted");
        benchmark::DoNotOptimize(check);
    }
    state.SetBytesProcessed(state.iterations() * content.size());
    state.SetLabel(prehashed ? "ED" : "Ed");
}
BENCHMARK(BM_VerifyArchiveFile)->Args({40, 1})->Args({40, 0})->Unit(benchmark::kMillisecond);

// A release of `count` files of 1 MB each, compressed.
QString makeRelease(const QTemporaryDir& dir, int count, QList<QByteArray>& files)
{
    const QString archive = dir.filePath(QStringLiteral("r.zip"));
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (int i = 0; i < count; ++i) {
        // Half random, half repeated: about as compressible as programs and sounds.
        files << contentOf(512 * 1024) + QByteArray(512 * 1024, char('a' + i % 26));
        zip_source_t* source = zip_source_buffer(zip, files.last().constData(), zip_uint64_t(files.last().size()), 0);
        zip_file_add(zip, QByteArray("file" + QByteArray::number(i)).constData(), source, 0);
    }
    zip_close(zip);
    return archive;
}

// Unpacking a release of state.range(0) files of 1 MB each: the whole-archive
// check at open, then every file.
void BM_ExtractRelease(benchmark::State& state)
{
    QTemporaryDir dir;
    QList<QByteArray> files;
    const QString archive = makeRelease(dir, int(state.range(0)), files);
    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    for (auto _ : state) {
        ReleaseExtractor extractor(target);
        if (!extractor.open(archive))
            state.SkipWithError("archive not opened");
        while (!extractor.atEnd()) {
            if (!extractor.extractNext().ok())
                state.SkipWithError("entry not unpacked");
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * (1 << 20));
}
BENCHMARK(BM_ExtractRelease)->Arg(20)->Unit(benchmark::kMillisecond);

// The open alone: every entry read to its end before anything is written.
void BM_CheckReleaseWhole(benchmark::State& state)
{
    QTemporaryDir dir;
    QList<QByteArray> files;
    const QString archive = makeRelease(dir, int(state.range(0)), files);
    const QString target = dir.filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    for (auto _ : state) {
        ReleaseExtractor extractor(target);
        if (!extractor.open(archive))
            state.SkipWithError("archive not opened");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * (1 << 20));
}
BENCHMARK(BM_CheckReleaseWhole)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
