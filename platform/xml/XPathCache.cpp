#include "platform/xml/XPathCache.h"

#include <QHash>
#include <QString>

namespace platform::xml {

namespace {

// Paths carry values, so the number of distinct ones grows with the data; past this many the cache starts over.
constexpr qsizetype kCacheLimit = 1024;

QHash<QString, std::shared_ptr<pugi::xpath_query>>& cache() {
    static QHash<QString, std::shared_ptr<pugi::xpath_query>> c;
    return c;
}

}  // namespace

std::shared_ptr<const pugi::xpath_query> compiledXPath(QStringView xpath) {
    auto& c = cache();
    const QString key = xpath.toString();
    if (auto it = c.constFind(key); it != c.constEnd()) {
        return *it;
    }
    std::shared_ptr<pugi::xpath_query> query;
    try {
        query = std::make_shared<pugi::xpath_query>(key.toUtf8().constData());
    } catch (const pugi::xpath_exception&) {
        return nullptr;
    }
    if (!*query) {
        return nullptr;
    }
    if (c.size() >= kCacheLimit) {
        c.clear();
    }
    c.insert(key, query);
    return query;
}

}  // namespace platform::xml
