#include "platform/xml/XPathText.h"

#include <QStringList>

namespace platform::xml {

QString xpathLiteral(const QString& value) {
    if (!value.contains(u'"')) {
        return u'"' + value + u'"';
    }
    if (!value.contains(u'\'')) {
        return u'\'' + value + u'\'';
    }
    QStringList parts;
    const QStringList segments = value.split(u'"');
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            parts << u"'\"'"_qs;
        }
        if (!segments[i].isEmpty()) {
            parts << u'"' + segments[i] + u'"';
        }
    }
    return u"concat("_qs + parts.join(u", "_qs) + u')';
}

QString attributeEquals(const QString& name, const QString& value) {
    return u'@' + name + u'=' + xpathLiteral(value);
}

QString attributeEquals(const QString& name, int value) {
    return attributeEquals(name, QString::number(value));
}

QString attributeCondition(const QString& name, const QString& value) {
    return u'[' + attributeEquals(name, value) + u']';
}

QString attributeCondition(const QString& name, int value) {
    return attributeCondition(name, QString::number(value));
}

}  // namespace platform::xml
