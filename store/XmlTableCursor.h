#pragma once

#include "platform/xml/Dom.h"
#include "store/MyXmlRWApp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace store {

// How SortByKeys compares a field: as a non-negative number, or as text.
enum class SortKind { Number = 0, Text = 1 };

struct SortKey {
    SortKind kind = SortKind::Number;
    QString field;
};

// The table cursor: bound to one document of one archive, it selects the rows of a table ("T_<table>" holding
// "R_<table>" rows whose fields are child elements and whose key fields are also attributes), walks them,
// reads fields by name (normal mode: a copied snapshot) or by position (fast mode: the live rows), and writes
// through the store. The document stays loaded in the store after the cursor is gone.
class XmlTableCursor {
public:
    XmlTableCursor();
    ~XmlTableCursor();
    XmlTableCursor(const XmlTableCursor&) = delete;
    XmlTableCursor& operator=(const XmlTableCursor&) = delete;

    // Records the names and marks the cursor open; false (with a message) when it is open already.
    bool Open(const QString& archive, const QString& xml);
    // Clears the names; false (with a message) when it is not open. The document stays loaded.
    bool Close();
    bool IsOpen() const { return m_open; }

    // The document element's name for the cursor's document, by the prefix of its file name.
    std::optional<QString> GetRootName() const;
    QString GetArchivePath() const { return m_archive; }
    QString GetXmlName() const { return m_xml; }

    // Selects the rows of the table that match the condition; an empty selection is success.
    bool Select(const QString& table, const QString& condition = {}, bool fast = false);
    // Fast mode: the rows become the nodes the XPath selects relative to the current row.
    bool SelectFromCurrent(const QString& xpath);
    bool HasRow() const;
    void MoveNext();
    void MoveFirst();
    void MoveLast();
    std::optional<QString> RowPredicate() const;
    int GetRowCount() const;
    bool IsFastMode() const { return m_mode == Mode::Fast; }

    // True when "//root/T_table/R_table<condition>" selects a row.
    bool Exists(const QString& table, const QString& condition);

    // ---- normal mode, by field name
    QString FieldPath(const QString& field) const;
    bool GetBool(const QString& field);
    int GetInt(const QString& field);
    double GetDouble(const QString& field);
    QString GetString(const QString& field);
    std::optional<QString> GetBstr(const QString& field);
    QDateTime GetDate(const QString& field);

    // ---- fast mode, by position among the row's children
    bool GetBoolAt(int position);
    int GetIntAt(int position);
    double GetDoubleAt(int position);
    QString GetStringAt(int position);
    std::optional<QString> GetBstrAt(int position);
    // The number in the row's first element of that name; -1 when there is none or it is empty.
    int GetIntByTag(const QString& field);
    // The text of the row's first element of that name; empty when there is none.
    QString GetStringByTag(const QString& field);
    bool GetLockFlag();
    QString GetAttributeAt(int position) const;
    // The row's attribute of that name; nullopt when it has none.
    std::optional<QString> GetAttribute(const QString& name) const;
    QString GetFieldNameAt(int position) const;
    bool GetRowNodes(const std::optional<QString>& xpath, platform::xml::NodeList& nodes) const;
    [[nodiscard]] bool RemoveFieldAt(int position);
    [[nodiscard]] bool AppendSubjectCode(const QString& code);
    // Fast mode: appends a child element with the text to the current row.
    [[nodiscard]] bool AppendField(const QString& field, const QString& value);

    // ---- building new rows
    void AddAttribute(const QString& name, const QString& value);
    void AddAttributeInt(const QString& name, int value);
    void AddAttributeBool(const QString& name, bool value);
    void AddField(const QString& name, const QString& value);
    void AddFieldInt(const QString& name, int value);
    void AddFieldBool(const QString& name, bool value);
    void AddFieldDouble(const QString& name, double value);
    void AddFieldLong(const QString& name, qint64 value);
    void ClearFields();
    // Adds one element built from the attribute and field lists (not saved); the lists are cleared.
    [[nodiscard]] bool Insert(const QString& nodeName, const QString& parentCondition, const QString& table);
    void AddRow();
    // Adds one element per row collected by AddRow, in one call of the store (not saved); true without rows.
    [[nodiscard]] bool InsertRows(const QString& nodeName, const QString& parentCondition, const QString& table);
    void ClearRows();

    // ---- changes
    QString RowXPath(const QString& table, const QString& condition) const;
    // Writes one field (the child element and an attribute of that name) of the rows; true when the store
    // did, and, with `save`, when the document was saved.
    [[nodiscard]] bool Update(const QString& field, const QString& value, const QString& table = {},
                              const QString& condition = {}, bool save = false);
    [[nodiscard]] bool UpdateInt(const QString& field, int value, const QString& table = {},
                                 const QString& condition = {}, bool save = false);
    [[nodiscard]] bool UpdateBool(const QString& field, bool value, const QString& table = {},
                                  const QString& condition = {});
    [[nodiscard]] bool Delete(const QString& table, const QString& condition);
    // Removes the rows that match, like Delete, but finding none is no failure: false only when the document
    // could not be changed.
    [[nodiscard]] bool DeleteRows(const QString& table, const QString& condition);
    bool ReleaseDocument();
    // Saves the document through the common save routine; false when not saved, also when another save is
    // running at the time.
    [[nodiscard]] bool Save();

    void Sort(const QStringList& fields);
    void SortByKeys(const std::vector<SortKey>& keys);

    // Appends the source's rows of the table that match the condition to this cursor's document (not saved).
    [[nodiscard]] bool CopyTable(XmlTableCursor& source, const QString& table, const QString& condition);

private:
    enum class Mode { Normal, Fast };

    bool inFastMode(const char16_t* wrongModeMessage);
    bool inNormalMode();
    platform::xml::Node childAt(int position) const;
    std::optional<QString> fieldValue(const QString& field);
    std::optional<QString> childText(int position);
    void loadChildren();
    // The current row's first element of that name (fast mode).
    platform::xml::Node fieldByTag(const QString& field);

    bool m_open = false;
    Mode m_mode = Mode::Normal;
    QString m_xml;
    QString m_archive;
    int m_rowIndex = 0;
    QString m_basePath;
    // Normal mode: the key of a field is m_keyPrefix, the row's predicate, "/" and the field name.
    QString m_keyPrefix;
    Snapshot m_snapshot;
    // Fast mode.
    platform::xml::NodeList m_rows;
    int m_nextRow = 0;
    platform::xml::Node m_current;
    std::vector<platform::xml::Node> m_children;
    std::optional<bool> m_flatRow;  // no field of the current row holds elements; known once asked
    bool m_rowsEnded = true;
    // Rows being built.
    FieldPairs m_attributes;
    FieldPairs m_fields;
    std::vector<FieldPairs> m_pendingAttributes;
    std::vector<FieldPairs> m_pendingFields;
};

// Deletes every row of each listed table through the cursor; nothing is saved. False when a table's rows could not
// be removed (a table without rows is no failure).
[[nodiscard]] bool DeleteAllRowsOfTables(const QStringList& tables, XmlTableCursor& cursor);

}  // namespace store
