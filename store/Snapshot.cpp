#include "store/Snapshot.h"

#include "platform/xml/XPathText.h"
#include "store/StoredText.h"

namespace store {

using platform::xml::Node;
using platform::xml::NodeKind;

QString BuildAttributePredicate(Node element) {
    QString out;
    for (const platform::xml::Attribute& a : element.attributes()) {
        out += u"[@"_qs + a.name + u'=';
        out += IsWholeDecimal(a.value) ? a.value : u'"' + a.value + u'"';
        out += u']';
    }
    return out;
}

QString BuildAttributeCondition(Node element) {
    QString out;
    for (const platform::xml::Attribute& a : element.attributes()) {
        out += platform::xml::attributeCondition(a.name, a.value);
    }
    return out;
}

QString BuildNodePath(Node node) {
    QStringList parts;
    for (Node ancestor = node.parent(); ancestor && ancestor.isElement(); ancestor = ancestor.parent()) {
        parts.prepend(u'/' + ancestor.name() + BuildAttributePredicate(ancestor));
    }
    return parts.join(QString());
}

bool FlattenNodes(Node top, Node node, const QString& path, Snapshot& snapshot) {
    switch (node.kind()) {
        case NodeKind::Element: {
            const QString predicate = BuildAttributePredicate(node);
            const QString here = path + u'/' + node.name() + predicate;
            if (node == top && !predicate.isEmpty()) {
                snapshot.rowPredicates << predicate;
                snapshot.rowConditions << BuildAttributeCondition(node);
            }
            if (!node.hasChildren()) {
                snapshot.values.append(here, node.text());
                return true;
            }
            for (Node child = node.firstChild(); child; child = child.nextSibling()) {
                if (!FlattenNodes(top, child, here, snapshot)) {
                    return false;
                }
            }
            return true;
        }
        case NodeKind::Text:
            snapshot.values.append(path, node.text());
            return true;
        default:
            return false;
    }
}

}  // namespace store
