/*
 * Collects entries in memory and turns them into a zip archive with libzip when write is called.
 * The chained calls only append to the list, so names go in unchecked, and stored applies to all
 * file and link entries whenever it is called before write.
 */
#include "TestZip.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

TestZip& TestZip::file(const QString& name, const QByteArray& bytes, quint32 mode)
{
    m_entries.append({name, bytes, S_IFREG | mode, false});
    return *this;
}

TestZip& TestZip::symlink(const QString& name, const QByteArray& target)
{
    m_entries.append({name, target, S_IFLNK | 0777, false});
    return *this;
}

TestZip& TestZip::folder(const QString& name)
{
    m_entries.append({name, {}, S_IFDIR | 0755, true});
    return *this;
}

TestZip& TestZip::stored(bool on)
{
    m_stored = on;
    return *this;
}

bool TestZip::write(const QString& path) const
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    bool ok = true;
    for (const Entry& e : m_entries) {
        const QByteArray name = e.name.toUtf8();
        zip_int64_t index = -1;
        if (e.folder) {
            index = zip_dir_add(zip, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The source refers to the entry's bytes without copying them; they have to live until
            // zip_close, which m_entries ensures.
            zip_source_t* source = zip_source_buffer(zip, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
            index = source ? zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
            // libzip takes over the source only when adding succeeds.
            if (source && index < 0)
                zip_source_free(source);
            if (index >= 0 && m_stored)
                zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        // Unix modes sit in the upper 16 bits: 0100644 is 0x81A4 and becomes 0x81A40000.
        if (index < 0 || zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                          zip_uint32_t(e.mode) << 16) != 0) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        zip_discard(zip);
        return false;
    }
    return zip_close(zip) == 0;
}
