// The text layer: any bytes decode, and lines encode again without loss.
#include "FuzzSupport.h"

#include "core/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    TextEncoding encoding = TextEncoding::Windows1252;
    const QString text = DecodeText(bytes, &encoding);
    const QStringList lines = SplitLines(text);
    TextEncoding lineEncoding = TextEncoding::Windows1252;
    if (DecodeLines(bytes, &lineEncoding) != lines || lineEncoding != encoding)
        fuzz::Fail("reading by lines differs from reading the whole text");
    // Whatever was read comes back the same when read again.
    const QByteArray written = EncodeLines(lines);
    if (SplitLines(DecodeText(written)) != lines)
        fuzz::Fail("lines change over a write and a read");
    bool lossless = false;
    FromCp1252(ToCp1252(text, &lossless));
    return 0;
}
