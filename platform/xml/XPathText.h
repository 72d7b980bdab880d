#pragma once

#include <QString>

namespace platform::xml {

// Every value that goes into an XPath expression goes through these, so a value holding ' or " can neither
// break the expression nor change what it selects.

// The value as an XPath string literal: "…" or '…', or concat(…) when it holds both quote characters.
QString xpathLiteral(const QString& value);

// A predicate testing an attribute for a value: [@name="value"].
QString attributeCondition(const QString& name, const QString& value);
QString attributeCondition(const QString& name, int value);

// The same test without the brackets, to combine with "and", "or" and not(): @name="value".
QString attributeEquals(const QString& name, const QString& value);
QString attributeEquals(const QString& name, int value);

}  // namespace platform::xml
