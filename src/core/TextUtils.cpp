#include "core/TextUtils.h"

QString ExtractFields(const QString& text, const QString& separator, int first, int count)
{
    if (separator.isEmpty())
        return first == 1 && count > 0 ? text : QString();
    QString rest = text;
    while (first > 1) {
        const int at = rest.indexOf(separator);
        if (at < 0)
            break;
        rest.remove(0, at + separator.size());
        --first;
    }
    if (first != 1)
        return {};
    QString result;
    while (count > 0) {
        const int at = rest.indexOf(separator);
        if (at < 0)
            break;
        result += rest.left(at + separator.size());
        rest.remove(0, at + separator.size());
        --count;
    }
    if (count > 0)
        result += rest;
    if (result.endsWith(separator))
        result.chop(separator.size());
    return result;
}

namespace {
// Skips `index` separators; a skip that finds none empties the text.
QString skipFields(QString text, const QString& separator, int index)
{
    for (int i = 0; i < index; ++i) {
        const int at = separator.isEmpty() ? -1 : text.indexOf(separator);
        if (at < 0)
            return {};
        text.remove(0, at + separator.size());
    }
    return text;
}
} // namespace

QString FieldAt(const QString& text, const QString& separator, int index)
{
    const QString rest = skipFields(text, separator, index);
    const int at = separator.isEmpty() ? -1 : rest.indexOf(separator);
    return at < 0 ? rest : rest.left(at);
}

QString FieldSpan(const QString& text, const QString& separator, int first, int last)
{
    if (last <= first)
        return FieldAt(text, separator, first);
    QString rest = skipFields(text, separator, first);
    QString result;
    for (int i = first; i <= last; ++i) {
        const int at = separator.isEmpty() ? -1 : rest.indexOf(separator);
        if (at < 0) {
            result += rest + separator;
            rest.clear();
        } else {
            result += rest.left(at) + separator;
            rest.remove(0, at + separator.size());
        }
    }
    result.chop(1);
    return result;
}

QString TrimBlanks(const QString& text)
{
    QString s = text;
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    while (s.endsWith(QLatin1Char('\t')))
        s.chop(1);
    int lead = 0;
    while (lead < s.size() && s[lead] == QLatin1Char(' '))
        ++lead;
    return s.mid(lead);
}

QString LowerCaseFi(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(u + 32);
        else if (u == u'Å' || u == u'Ä' || u == u'Ö' || u == u'Ü')
            c = QChar(u + 32);
    }
    return s;
}

bool IsDigitChar(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

bool IsAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!IsDigitChar(c))
            return false;
    return true;
}

bool ToIntStrict(const QString& text, int& value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}
