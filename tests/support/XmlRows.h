#pragma once

#include "platform/xml/Dom.h"

#include <QString>

#include <map>

namespace tests {

// One row of a table: its child elements by name, its attributes as "@name"; a repeated child keeps the last.
using TableRow = std::map<QString, QString>;

inline TableRow RowValues(const platform::xml::Node& node) {
    TableRow row;
    for (const platform::xml::Attribute& a : node.attributes()) {
        row[u'@' + a.name] = a.value;
    }
    for (const platform::xml::Node& child : node.children()) {
        if (child.isElement()) {
            row[child.name()] = child.text();
        }
    }
    return row;
}

}  // namespace tests
