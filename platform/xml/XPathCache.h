#pragma once

#include <QStringView>

#include <pugixml.hpp>

#include <memory>

namespace platform::xml {

// The compiled form of an XPath expression, kept so that a path built again and again is parsed once; null
// when the expression is malformed.
std::shared_ptr<const pugi::xpath_query> compiledXPath(QStringView xpath);

}  // namespace platform::xml
