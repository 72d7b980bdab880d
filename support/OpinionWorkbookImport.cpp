/*
 * Checks an opinion list workbook against the open class and collects its opinions by attendance
 * number. The sheet's title and heading are tested first, then each pupil row in turn, and last
 * the number of rows. The first failed check ends the reading, and the texts gathered so far are
 * dropped, so a result holds either a failure or a complete set.
 */
#include "support/OpinionWorkbookImport.h"

#include "gridloom/CGridloomBuilder.h"
#include "platform/text/LeadingNumber.h"
#include "platform/text/WholeCharacters.h"
#include "support/PupilOpinions.h"

namespace support {
namespace {

constexpr int kFirstPupilRow = 4;
constexpr int kNumberColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kHeadingColumn = 3;
constexpr int kOpinionColumn = 3;
constexpr int kTitleRow = 1;
constexpr int kCompared = 16;
// One more than the highest number needs, so that "100" is read as 100 and refused instead of
// passing as 10.
constexpr int kNumberChars = 3;
constexpr int kLowestNumber = 1;
constexpr int kHighestNumber = 99;
// The list writes a row per pupil, and a class numbers its pupils up to 99: every row it can write is read.
constexpr int kLastPupilRow = kFirstPupilRow + kHighestNumber - kLowestNumber;
// A cell is read whole, so that a long opinion is refused rather than cut.
constexpr int kWholeCell = 32767;

OpinionImportResult failed(const char16_t* reason, int row = 0) {
    OpinionImportResult result;
    result.failure = OpinionImportFailure{QString::fromUtf16(reason), row};
    return result;
}

}  // namespace

QString OpinionListHeading(const QString& gradeText, const QString& className, const QString& termName) {
    return gradeText + u"年　"_qs + className + u"組　"_qs + termName;
}

QString OpinionImportFailure::Message() const {
    QString text = QString::fromUtf16(kImportFailedMessage) + u"\r\n"_qs + reason;
    if (row > 0) {
        text += u"\r\n"_qs + QString::number(row) + QString::fromUtf16(kImportRowSuffix);
    }
    return text;
}

OpinionImportResult ReadOpinionWorkbook(const QString& path, const QString& heading,
                                        const std::map<int, QString>& listed) {
    gridloom::CGridloomBuilder builder(path);
    if (!builder.SelectSheet(1u)) {
        return failed(kImportUnreadableReason);
    }
    if (builder.CellText(kTitleRow, kNumberColumn, kCompared) != QString::fromUtf16(kOpinionListTitle)) {
        return failed(kImportWrongListReason);
    }
    // The heading is cut to the same length as the cell text, or a long class name would never
    // match.
    if (builder.CellText(kTitleRow, kHeadingColumn, kCompared) != heading.left(kCompared)) {
        return failed(kImportWrongClassReason);
    }
    OpinionImportResult result;
    for (int row = kFirstPupilRow; row <= kLastPupilRow; ++row) {
        const QString numberText = builder.CellText(row, kNumberColumn, kNumberChars);
        // A gap ends the list; pupils below it are not read and are then missed by the count at
        // the end.
        if (numberText.isEmpty()) {
            break;
        }
        const int number = platform::text::leadingNumberAnyWidth(numberText);
        if (number < kLowestNumber || number > kHighestNumber) {
            return failed(kImportBadNumberReason, row);
        }
        if (result.texts.count(number) != 0) {
            return failed(kImportDuplicateReason, row);
        }
        const auto pupil = listed.find(number);
        if (pupil == listed.end()) {
            return failed(kImportUnknownNumberReason, row);
        }
        if (builder.CellText(row, kNameColumn, kWholeCell) != pupil->second) {
            return failed(kImportOtherNameReason, row);
        }
        // Line breaks are normalised before counting, because each CR LF counts as two characters
        // towards the limit.
        const QString text = NormalizeLineBreaks(builder.CellText(row, kOpinionColumn, kWholeCell));
        if (platform::text::countCharacters(text) > kOpinionLength) {
            return failed(kImportTooLongReason, row);
        }
        result.texts[number] = text;
    }
    // The numbers taken are unique and all listed, so equal sizes mean that every listed pupil has
    // a row.
    if (result.texts.size() != listed.size()) {
        return failed(kImportTooFewReason);
    }
    return result;
}

}  // namespace support
