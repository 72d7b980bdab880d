#pragma once

#include "platform/xml/Dom.h"
#include "store/ValueList.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace store {

// (name, text) pairs: the child elements or the attributes of a new element, in order.
using FieldPairs = std::vector<std::pair<QString, QString>>;

// A new element for InsertTree: its attributes, then its text or its child elements.
struct NewElement {
    QString name;
    FieldPairs attributes;
    QString text;
    std::vector<NewElement> children;
};

// The rows of a selection flattened into strings (normal mode of the table cursor).
struct Snapshot {
    // Key, value, key, value …; the key of a value is its node path with the row predicates.
    ValueList values;
    // One predicate per selected node that has attributes: [@name=value]… as the keys carry it.
    QStringList rowPredicates;
    // The same rows as XPath conditions with their values quoted safely, for selecting them again.
    QStringList rowConditions;
};

// How GetDocument selects on the document it finds or loads.
enum class QueryMode { SelectNodes = 1, SelectSingleNode = 2, ElementsByTagName = 3 };

namespace XmlRWApp {

// The program's XML document store: documents of password-protected archives, extracted into the run's private
// temporary folder, parsed, kept in the open-document table until released, and written back by a save. Every
// operation reports failure by its result and never shows a message; where the document layer cannot go on
// (a document that is gone, the table full) it throws platform::xml::XmlError, which the query and update
// operations turn into false and the others pass to their caller.
class MyXmlRWApp {
public:
    MyXmlRWApp& operator=(const MyXmlRWApp&) { return *this; }

    // ---- temporary folder
    // Drops every open document, removes the temporary folder and makes a new one under the current settings.
    static bool ChangeTempPath();

    // ---- load, reload, release
    // The document is open afterwards (loaded now, or it already was).
    static bool LoadXML(const QString& archive, const QString& xml);
    // Replaces the open document by the archive's current one. A document whose last save did not complete stays
    // unless another copy saved a newer one meanwhile (true; false when the archive cannot be read).
    static bool ReLoadXML(const QString& archive, const QString& xml);
    // Drops the open document ("class.xml" takes the special-subject files of its archive with it, but one whose
    // last save did not complete).
    static bool ReleaseXML(const QString& archive, const QString& xml);
    // Drops every open document of the archive but one whose last save did not complete: the exit still makes
    // its rescue copy from that one.
    static void ReleaseArchive(const QString& archive);
    // The entry and its files follow an archive that is getting a new name.
    static bool RenameXML(const QString& oldArchive, const QString& oldXml, const QString& newArchive,
                          const QString& newXml);
    // Points the entry at another document, or retires it when both new names are "DELETE".
    static bool XmlLoadDataUpdate(const QString& oldArchive, const QString& oldXml, const QString& newArchive,
                                  const QString& newXml);
    // Deletes the local copy of the archive and its extract folder (local copies on).
    static bool DeleteTempZip(const QString& archive);
    // An extracted document file as text; nullopt when it cannot be read.
    static std::optional<QString> XmlStrings(const QString& path);

    // The revision of the open document (see OpenDocumentEntry); nullopt when it is not open.
    static std::optional<std::uint64_t> DocumentRevision(const QString& archive, const QString& xml);

    // ---- save
    // 0 saved; -1 not saved (bad arguments, not open, the archive not there, file or archive error, a roll-back copy
    // left over that differs from the archive); -2 not saved because the document's entry in the archive was changed
    // by somebody else.
    [[nodiscard]] static int SaveXML(const QString& archive, const QString& xml);
    // Saves the listed open documents of one archive in one pass; false on any failure.
    [[nodiscard]] static bool SaveXMLAll(const QString& archive, const QStringList& xmlNames);

    // ---- queries
    // Flattens the nodes that the selection (select: an XPath expression; otherwise a tag name) finds;
    // appends to the snapshot.
    static bool LoadXML(const QString& archive, const QString& xml, const QString& selection, bool select,
                        Snapshot& snapshot);
    // The live nodes of the selection.
    static bool LoadXML(const QString& archive, const QString& xml, const QString& selection, bool select,
                        platform::xml::NodeList& nodes);
    // True when the document was available; `found` tells whether the selection matched a node.
    static bool Exists(const QString& archive, const QString& xml, const QString& selection, bool& found);

    static std::optional<QString> GetData(const ValueList& values, const QString& key);
    static bool GetBoolData(const ValueList& values, const QString& key);
    static int GetIntData(const ValueList& values, const QString& key);
    static double GetDoubleData(const ValueList& values, const QString& key);
    static QDateTime GetDateData(const ValueList& values, const QString& key);

    // The field's value of every row of the row path, as integers.
    static bool GetIntDataSet(const QString& archive, const QString& xml, const QString& rowPath, const QString& field,
                              std::set<int>& values);
    // The subject codes of the first row of the class list ("mini_class.xml") that matches the condition.
    static bool GetSubjectCodeList(const QString& archive, const QString& condition, std::vector<int>& codes);
    // The special-subject teacher ID of that name in the class list; -1 when there is none.
    static int getSpecialID(const QString& archive, const QString& teacherName);

    // ---- updates: with `save` the operation ends with SaveXML and fails unless that returns 0
    // Sets the text of every element named `field` in every selected node (at most 1023 characters kept).
    [[nodiscard]] static bool Update(bool save, const QString& archive, const QString& xml, const QString& selection,
                                     const QString& field, const QString& value);
    [[nodiscard]] static bool Update(bool save, const QString& archive, const QString& xml, const QString& selection,
                                     const QString& field, int value);
    [[nodiscard]] static bool Update(bool save, const QString& archive, const QString& xml, const QString& selection,
                                     const QString& field, bool value);
    // A character pointer would silently pick the bool form: pass a QString.
    template <typename Char>
    static bool Update(bool, const QString&, const QString&, const QString&, const QString&, const Char*) = delete;
    // Sets the attribute on every selected element that already has it.
    [[nodiscard]] static bool UpdateAttribute(bool save, const QString& archive, const QString& xml,
                                              const QString& selection, const QString& attribute, const QString& value);
    [[nodiscard]] static bool UpdateAttribute(bool save, const QString& archive, const QString& xml,
                                              const QString& selection, const QString& attribute, int value);
    [[nodiscard]] static bool Delete(bool save, const QString& archive, const QString& xml, const QString& selection);
    [[nodiscard]] static bool DeleteChildren(bool save, const QString& archive, const QString& xml,
                                             const QString& selection);
    [[nodiscard]] static bool DeleteAttribute(bool save, const QString& archive, const QString& xml,
                                              const QString& selection, const QString& attribute);
    // Appends one new element below the first node of the parent selection.
    [[nodiscard]] static bool Insert(bool save, const QString& archive, const QString& xml,
                                     const QString& parentSelection, const QString& name, const FieldPairs& children,
                                     const FieldPairs& attributes);
    // Appends one element per row; the attribute rows, when given, go with the rows of the same position.
    [[nodiscard]] static bool Insert(bool save, const QString& archive, const QString& xml,
                                     const QString& parentSelection, const QString& name,
                                     const std::vector<FieldPairs>& childRows,
                                     const std::vector<FieldPairs>* attributeRows);
    // Appends one new element with everything below it under the first node of the parent selection: one search
    // of the document however deep the element, so that rows with rows inside are written in time linear in what
    // they hold. A part that cannot be made takes the whole element out again.
    [[nodiscard]] static bool InsertTree(bool save, const QString& archive, const QString& xml,
                                         const QString& parentSelection, const NewElement& element);

    // ---- special subjects, copies, exit
    // Maps "class.xml" to the logged-in special-subject teacher's own file after refreshing it; false when
    // that teacher has no row in the class list.
    static bool ConvertXMLFileName(const QString& archive, QString& xml);
    static bool MergeAllClassXml(const QString& archive);
    static bool MergeSpecialSubjectXml(const QString& archive);
    // Copies into a teacher's file the class's own rows of the subject tables that match the condition; a row of
    // no single subject goes in marked as the class's copy, which the class teacher's merge leaves out.
    [[nodiscard]] static bool SetSpecialSubjectXml(const QString& archive, const QString& xml,
                                                   const QString& condition);
    // The rows of no single subject the merge copied into the open "class.xml" from the teacher's file become the
    // class's own: for a teacher who leaves the class, whose ID may be given to the next one.
    [[nodiscard]] static bool AdoptSpecialSubjectRows(const QString& archive, int teacherId);
    // Removes the subject tables' rows that match the condition (with no condition also the class-wide tables' rows);
    // false when a removal failed, a table without rows is none.
    static bool DeleteSpecialSubjectXml(const QString& archive, const QString& xml, const QString& condition);
    // Appends the rows of the listed tables that match the condition from one document to another (not saved).
    [[nodiscard]] static bool CopyXml(const QString& sourceArchive, const QString& sourceXml,
                                      const QString& targetArchive, const QString& targetXml, const QString& root,
                                      const QStringList& tables, const QString& condition);
    // Writes an open document into another archive (an empty target name keeps the source's).
    [[nodiscard]] static bool CopyFileZipToZip(const QString& sourceArchive, const QString& sourceXml,
                                               const QString& targetArchive, const QString& targetXml);
    // Ends the store at program exit: rescues unsaved documents (local copies on), removes the temporary
    // folder and old ones, forgets every document.
    static bool ExitXML();

protected:
    static bool UpdateElement(platform::xml::Node node, const QString& field, const QString& value);
    static bool CreateNewNode(platform::xml::Node parent, platform::xml::Node& created, const QString& name,
                              const FieldPairs& children, const FieldPairs& attributes);
};

}  // namespace XmlRWApp

using XmlRWApp::MyXmlRWApp;

// Removes every node the selection finds, like MyXmlRWApp::Delete, but finding none is no failure: false only when
// the document is not available, the selection is malformed or a node could not be removed.
[[nodiscard]] bool DeleteIfAny(bool save, const QString& archive, const QString& xml, const QString& selection);

}  // namespace store
