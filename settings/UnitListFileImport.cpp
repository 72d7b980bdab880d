/*
 * Takes a unit-list workbook into the open class in three stages: read and check the sheet of
 * every chosen subject, ask about scores that would be lost, then write everything at once. The
 * class and the workbook are reached through small functions handed to ReadUnitListSheet, which
 * returns either the subject's import or a reason to refuse. Until the write, results are only
 * collected in memory, so a refusal or a cancel leaves the class as it was. After a successful
 * save the context's units and criteria are loaded again.
 */
#include "settings/UnitListFileImport.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "gridloom/CGridloomBuilder.h"
#include "settings/CDbUnitSetting.h"
#include "settings/CUnitSettingRedWrt.h"
#include "settings/TermSlotHasMakerTest.h"
#include "settings/UnitListImport.h"
#include "settings/UnitListImportWrite.h"
#include "settings/UnitListWorkbookIds.h"

#include <algorithm>
#include <iterator>
#include <variant>

namespace settings::unitlist {

FileImportResult ImportUnitListFile(classcontext::CClassContext& context, const QString& path,
                                    const std::vector<int>& subjects, const std::vector<int>& terms,
                                    const ConfirmImport& confirm) {
    const bool halves = context.screen().classSetting.termDivision == kTwoTerms;
    const QString archive = context.archivePath();
    std::vector<SubjectImport> imports;
    {
        // The workbook is needed only in this block; the question and the write below work from
        // the collected imports.
        gridloom::CGridloomBuilder builder(path);
        const SheetCells cells = [&builder](int row, int column) {
            return builder.CellText(row, column, kMaxCellChars);
        };
        for (const int subject : subjects) {
            SheetInput input;
            input.merge.subjectCode = subject;
            input.merge.grade = context.screen().classSetting.grade;
            input.merge.terms = {halves, terms};
            input.merge.evaluationLevels = context.screen().classSetting.evaluationLevels;
            // The subject is captured by value and the rest by reference; the functions are used
            // only within this turn of the loop.
            input.merge.classUnits = [&, subject](int term) {
                classcontext::CUnitList::Units units;
                context.units().GetAllUnitsOfPeriod(units, subject, term);
                std::vector<classcontext::_stClassUnit> copies;
                // The list gives pointers to the context's own units. The merge moves from and
                // changes what it gets, so it must work on copies.
                for (const classcontext::_stClassUnit* unit : units) {
                    copies.push_back(*unit);
                }
                return copies;
            };
            input.merge.makerTerm = [&, subject](int term) {
                return TermSlotHasMakerTest(context, subject, term, 1) == 1;
            };
            input.viewpointCode = [&, subject](const QString& name) {
                return ViewpointCodeByName(archive, subject, name);
            };
            input.keptViewpoints = [&](const QString& unitCode) {
                std::vector<classcontext::_stUnitPointEval> kept;
                for (const classcontext::_stUnitPointEval* row :
                     classcontext::FindCriteriaRowsOfUnit(context.criteria(), unitCode)) {
                    kept.push_back(*row);
                }
                return kept;
            };
            // The cell reader has no sheet of its own and reads the selected one, so this must
            // come before any cell of the subject is read.
            if (!builder.SelectSheet(SubjectNameOf(context, subject))) {
                return {FileImport::Refused, QString::fromUtf16(kNoFile)};
            }
            auto read = ReadUnitListSheet(cells, input);
            if (const CellError* error = std::get_if<CellError>(&read)) {
                // The message takes the column heading from the sheet, so it is made while that
                // sheet is still selected.
                return {FileImport::Refused, CellErrorMessage(cells, *error)};
            }
            if (std::holds_alternative<UnitLimitReached>(read)) {
                return {FileImport::Refused, QString::fromUtf16(kUnitLimitMessage)};
            }
            if (const EnteredUnitsMissing* missing = std::get_if<EnteredUnitsMissing>(&read)) {
                return {FileImport::Refused, EnteredUnitsMissingMessage(*missing, halves)};
            }
            // Only kept for now: a later subject may still be refused, and then none of them is
            // written.
            imports.push_back(std::move(std::get<SubjectImport>(read)));
        }
    }
    std::vector<classcontext::_stClassUnit> rescored;
    for (const SubjectImport& import : imports) {
        // Only a unit with something entered has anything to lose; the others change without a word.
        std::copy_if(import.rescored.begin(), import.rescored.end(), std::back_inserter(rescored),
                     [](const classcontext::_stClassUnit& unit) { return unit.scoresEntered || unit.attitudeEntered; });
    }
    if (!rescored.empty() && confirm && !confirm(RescoredUnitsQuestion(rescored, halves))) {
        return {FileImport::Cancelled, {}};
    }
    CDbUnitSetting service(&context);
    // All subjects go into one call, so the outcome holds for the whole import and not for single
    // subjects.
    switch (WriteImportedUnitSettings(service, imports, terms, halves)) {
        case ImportWrite::NotOpened:
            return {FileImport::NotOpened, {}};
        case ImportWrite::NotSaved:
            return {FileImport::NotSaved, {}};
        case ImportWrite::Saved:
            break;
    }
    // Reached only after a save. Without installed loaders the import still counts as done, but
    // the context keeps the units it held before.
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadClassUnits(context);
        loaders->LoadUnitViewpointCriteria(context);
    }
    return {FileImport::Imported, {}};
}

}  // namespace settings::unitlist
