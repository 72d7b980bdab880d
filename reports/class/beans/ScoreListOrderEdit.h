#pragma once

#include "reports/class/beans/ScoreListData.h"

#include <QString>

#include <vector>

namespace reports {

// The edits of the score list's subject and column order, made at once in the layout: in subject mode the rows are
// the subjects, in column mode the columns of one subject. 国語's 「漢字」 and 「言葉」 are not rows while they are
// merged into 「言語」; a row then stands for its place among the visible entries. Standard subjects and columns
// (codes below 100 and 1000) keep their names and cannot be deleted; added ones are numbered from 101 and 1001,
// the lowest code not in use.
class ScoreListOrderEdit {
public:
    enum Mode { kSubjects = 0, kColumns = 1 };
    struct Row {
        bool shown = true;
        QString name;
        bool standard = false;
    };
    enum class Deleted { Done, Standard, NoRow };

    ScoreListOrderEdit(ScoreListLayout& layout, Mode mode);

    Mode mode() const { return m_mode; }
    void SetMode(Mode mode) { m_mode = mode; }
    // Column mode: the subject whose columns are edited, by its place in the layout.
    void SetSubject(int index);
    int subject() const { return m_subject; }
    // Column mode in 国語: whether 「漢字」 and 「言葉」 are left out of the rows.
    void SetLanguageMerged(bool merged) { m_merged = merged; }
    bool HidesLanguageParts() const;
    bool IsJapanese() const;

    std::vector<Row> Rows() const;
    // The names of the layout's subjects, in order.
    std::vector<QString> SubjectNames() const;
    int RowCount() const { return static_cast<int>(Rows().size()); }
    // The place in the edited list of a row; -1 outside the rows.
    int PositionOfRow(int row) const;

    // A new empty entry after the row (at the top for -1); the row it became.
    int AddAfter(int row);
    Deleted Delete(int row);
    // False when there is nothing to move (first or last row, no row).
    bool MoveUp(int row);
    bool MoveDown(int row);
    void Rename(int row, const QString& name);
    void SetShown(int row, bool shown);

private:
    bool hidden(const SupportLinkViewpoint& v) const;
    std::vector<SupportLinkViewpoint>* columns();
    const std::vector<SupportLinkViewpoint>* columns() const;
    int freeSubjectCode() const;
    int freeColumnCode() const;
    SupportLinkViewpoint newColumn() const;
    bool swapRows(int row, int other);

    ScoreListLayout& m_layout;
    Mode m_mode;
    int m_subject = 0;
    bool m_merged = false;
};

}  // namespace reports
