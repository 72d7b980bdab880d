/*
 * Builds a reduced class archive from a class's archive and a list of what may go into it.
 * WriteListedClassArchive copies the class and the template into a scratch folder, has
 * CopyListedClassContents fill the template copy, adds the DB code, saves, and only then copies
 * the result to the target. Documents are held by the store under their archive path, so each
 * scratch archive is released from it once its cursors are gone.
 */
#include "classdata/ListedClassArchive.h"

#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/fs/AtomicFile.h"
#include "platform/xml/Dom.h"
#include "store/ClassXml.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"
#include "store/TempFolders.h"
#include "store/XmlTableCursor.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace classdata {

namespace {

namespace classxml = store::classxml;

// Releases all three documents whichever of them were used, so that the store does not go on
// holding documents of a scratch archive that is about to be deleted.
void forget(const QString& archive) {
    for (const QString& xml : {classxml::kDocument, store::miniclass::kDocument, store::kCommonXml}) {
        store::MyXmlRWApp::ReleaseXML(archive, xml);
    }
}

// The source's first row of the table, field by field; empty when the source has none.
std::map<QString, QString> rowFieldsOf(const QString& sourceArchive, const QString& table) {
    store::XmlTableCursor source;
    std::map<QString, QString> found;
    platform::xml::NodeList fields;
    if (!OpenDocument(source, sourceArchive, classxml::kDocument) || !source.Select(table, {}, true) ||
        !source.HasRow() || !source.GetRowNodes(std::nullopt, fields)) {
        return found;
    }
    for (const platform::xml::Node& field : fields) {
        // emplace keeps the first value if a field name occurs twice in the row.
        found.emplace(field.baseName(), field.text());
    }
    return found;
}

bool writeClassSetting(store::XmlTableCursor& target, const std::map<QString, QString>& source,
                       const ClassArchiveList& list) {
    // The setting row is required: an empty source fails the whole copy, and it does so before the
    // target's own row is deleted.
    if (source.empty() || !target.DeleteRows(classxml::kClassSettingTable, {})) {
        return false;
    }
    const auto id = source.find(classxml::kIdField);
    target.AddAttribute(classxml::kIdField, id == source.end() ? u"0"_qs : id->second);
    for (const QString& field : list.settingFields) {
        const auto value = source.find(field);
        // A field that is to stay blank, or that the source lacks, is still written, only empty.
        // The row therefore has every listed field in the listed order.
        const bool carried = !list.blankSettingFields.contains(field) && value != source.end();
        target.AddField(field, carried ? value->second : QString());
    }
    return target.Insert({}, {}, classxml::kClassSettingTable);
}

// The table's row of the listed fields the source's row has, or no row when the source has none (a reader then
// does without).
bool writeRowFields(store::XmlTableCursor& target, const std::map<QString, QString>& source, const QString& table,
                    const QStringList& fields) {
    // The template's rows go first, even when the source has none to put in their place.
    if (!target.DeleteRows(table, {})) {
        return false;
    }
    if (source.empty()) {
        return true;
    }
    const auto id = source.find(classxml::kIdField);
    const QString idValue = id == source.end() ? u"0"_qs : id->second;
    target.AddAttribute(classxml::kIdField, idValue);
    target.AddField(classxml::kIdField, idValue);
    for (const QString& field : fields) {
        // Unlike in the class setting row, a listed field the source lacks is left out rather than
        // written empty.
        if (const auto value = source.find(field); value != source.end()) {
            target.AddField(field, value->second);
        }
    }
    return target.Insert({}, {}, table);
}

}  // namespace

bool CopyListedClassContents(const QString& sourceArchive, const QString& targetArchive, const ClassArchiveList& list) {
    // The inner block ends the cursors' lives before forget() releases the source's documents.
    bool copied = false;
    {
        const std::map<QString, QString> setting = rowFieldsOf(sourceArchive, classxml::kClassSettingTable);
        std::vector<std::map<QString, QString>> rows;
        // rows runs parallel to list.rowFields: entry i holds the source row for table i, which
        // the loop further down relies on.
        for (const auto& [table, fields] : list.rowFields) {
            rows.push_back(rowFieldsOf(sourceArchive, table));
        }
        store::XmlTableCursor source;
        store::XmlTableCursor target;
        // The chain stops at the first failure. The listed tables are emptied before any is
        // copied, so template rows cannot mix with the class's rows.
        copied = OpenDocument(source, sourceArchive, classxml::kDocument) &&
                 OpenDocument(target, targetArchive, classxml::kDocument) &&
                 store::DeleteAllRowsOfTables(list.tables, target) &&
                 std::all_of(list.tables.begin(), list.tables.end(),
                             [&](const QString& table) { return target.CopyTable(source, table, {}); }) &&
                 writeClassSetting(target, setting, list);
        for (size_t i = 0; copied && i < rows.size(); ++i) {
            copied = writeRowFields(target, rows[i], list.rowFields[i].first, list.rowFields[i].second);
        }
    }
    forget(sourceArchive);
    return copied;
}

ListedArchiveWrite WriteListedClassArchive(const QString& classArchive, const QString& target,
                                           const ClassArchiveList& list, int dbCode) {
    // The class is read from a copy of what its archive holds, and the file is built beside it, out of the class's
    // and the chosen folder's way: only the finished file reaches the target. Both lie in the run's temporary folder,
    // which the next start removes when a kill cut the write short.
    if (!store::EnsureTempFolder()) {
        return ListedArchiveWrite::CopyFailed;
    }
    // QTemporaryDir deletes the folder and both archives in it when the function returns, on every
    // path.
    QTemporaryDir scratch(QDir(store::TempFolder()).filePath(u"listed-XXXXXX"_qs));
    const QString classCopy = scratch.filePath(u"class.zip"_qs);
    const QString built = scratch.filePath(u"listed.zip"_qs);
    // The folder is checked first, so nothing is copied to a path inside a folder that was not
    // created.
    if (!scratch.isValid() || !platform::fs::copyFileReplacing(classArchive, classCopy) ||
        !platform::fs::copyFileReplacing(common::GetClassTemplateArchivePath(), built)) {
        return ListedArchiveWrite::CopyFailed;
    }
    bool written = CopyListedClassContents(classCopy, built, list) && WriteDbCode(built, dbCode);
    if (written) {
        // CopyListedClassContents leaves class.xml changed only in the store, so it is saved here;
        // otherwise the copy to the target would lack the listed contents.
        store::XmlTableCursor classXml;
        written = OpenDocument(classXml, built, classxml::kDocument) && classXml.Save();
    }
    forget(built);
    if (!written) {
        return ListedArchiveWrite::NotSaved;
    }
    // This is the first step that touches the target, so every earlier return leaves it as it was.
    return platform::fs::copyFileReplacing(built, target) ? ListedArchiveWrite::Written
                                                          : ListedArchiveWrite::CopyFailed;
}

}  // namespace classdata
