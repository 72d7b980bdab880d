#pragma once

#include "tests/resources/ShippedData.h"

#include <QString>

#include <functional>

namespace tests {

// Checks the tables and fields that login, class creation and the settings screens read from the shipped data,
// written down from what those readers need, in the documents that `load` gives for a path below resources/data
// ("BaseXML/BaseXML.xml"): the sources themselves, or the same documents read back from the packed archives.
void expectShippedLayouts(const std::function<XmlDocument(const QString& relativePath)>& load);

}  // namespace tests
