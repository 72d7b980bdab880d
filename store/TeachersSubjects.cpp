#include "store/TeachersSubjects.h"

#include "store/ArchivedDocument.h"
#include "store/MiniClassXml.h"
#include "store/StoreSteps.h"
#include "store/StoredText.h"

#include <algorithm>
#include <map>
#include <vector>

namespace store {

QString TeachersSubjects(platform::xml::Document& classList) {
    std::map<QString, std::vector<int>> byTeacher;
    const auto rows = classList.selectNodes(TableRowsPath(miniclass::kRoot, miniclass::kClassInfoTable));
    if (!rows) {
        return {};
    }
    for (const platform::xml::Node& row : *rows) {
        std::vector<int>& codes = byTeacher[row.attribute(miniclass::kIdField).value_or(QString())];
        const std::vector<platform::xml::Node> children = row.children();
        for (size_t i = miniclass::kFirstSubjectAt; i < children.size(); ++i) {
            codes.push_back(LeadingInt(children[i].text()));
        }
        std::sort(codes.begin(), codes.end());
    }
    QStringList parts;
    for (const auto& [id, codes] : byTeacher) {
        QStringList numbers;
        for (const int code : codes) {
            numbers << QString::number(code);
        }
        parts << id + u':' + numbers.join(u',');
    }
    return parts.join(u';');
}

std::optional<QString> ArchivedTeachersSubjects(const QString& archive) {
    const std::optional<QString> text = ArchivedDocumentText(archive, miniclass::kDocument);
    auto document = platform::xml::Document::create();
    if (!text || !document->loadXml(*text)) {
        return std::nullopt;
    }
    return TeachersSubjects(*document);
}

}  // namespace store
