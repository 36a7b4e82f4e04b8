// A signature file of any content, checked against a fixed release and its
// key: a signature passes for one file only, and every refusal has a reason.
#include "FuzzSupport.h"

#include "tools/version/Minisign.h"

namespace {
// The public half of a key made for the seeds; its secret half was not kept.
const QByteArray kPublicKey = "RWT/DAebrhE4nsTciLhgZVu+Xzz5H6lVcO/YaEOfYRJZkTXDAubkVfqu";
const QByteArray kContent = "Tiksuno3 release bytes\n";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MinisignPublicKey key = ParseMinisignPublicKey(kPublicKey).value_or(MinisignPublicKey{});
    const QByteArray input = fuzz::Bytes(data, size);

    const SignatureCheck check = VerifyMinisign(key, input, kContent);
    if (check.valid() && VerifyMinisign(key, input, kContent + 'x').valid())
        fuzz::Fail("one signature passed for two different files");
    if (!check.valid() && SignatureStatusText(check.status).isEmpty())
        fuzz::Fail("a refused signature has no reason");

    // The same bytes as a public key: read, then used.
    if (const std::optional<MinisignPublicKey> other = ParseMinisignPublicKey(input))
        VerifyMinisign(*other, input, kContent);
    return 0;
}
