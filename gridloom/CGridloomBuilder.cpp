#include "gridloom/CGridloomBuilder.h"

#include "gridloom/ConverterNotice.h"
#include "gridloom/GridloomMessages.h"
#include "platform/spreadsheet/Capability.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/WorkbookFile.h"

#include <QDebug>

#include <optional>

namespace gridloom {

using namespace platform::spreadsheet;

namespace {

// Attempts a save makes before it asks the user.
constexpr int kSilentSaveAttempts = 5;

const QString kErrorCaption = QStringLiteral("Error");
const QString kRetryQuestion = QStringLiteral("エクセルファイルの保存に失敗しました。\n再度出力を試みますか？");
// The caption of the save's questions and of what it tells after saving.
const QString kRetryCaption = QStringLiteral("エクセルファイル出力");

unsigned g_users = 0;

LoadOutcome loadTemplate(const QString& path) {
    LoadOutcome outcome = loadWorkbookFile(path);
    if (outcome.problem == FileProblem::NeedsConverter) {
        tellConverterMissing(describeProblem(outcome.problem, path));
    }
    return outcome;
}

}  // namespace

CGridloomApplication* CGridloomBuilder::s_pApplication = nullptr;

unsigned CGridloomApplication::majorVersion() const {
    return kEngineMajorVersion;
}
unsigned CGridloomApplication::minorVersion() const {
    return kEngineMinorVersion;
}

void CGridloomBuilder::Initialize() {
    if (!s_pApplication) {
        s_pApplication = new CGridloomApplication;
    }
    ++g_users;
}

void CGridloomBuilder::Terminate() {
    if (g_users > 0 && --g_users == 0) {
        delete s_pApplication;
        s_pApplication = nullptr;
    }
}

unsigned CGridloomBuilder::getVersion(int which) {
    if (!s_pApplication) {
        return 0;
    }
    switch (which) {
        case 0:
            return s_pApplication->majorVersion();
        case 1:
            return s_pApplication->minorVersion();
        default:
            return 0;
    }
}

CGridloomBuilder::CGridloomBuilder(const QString& templatePath) {
    Initialize();
    try {
        m_workbook = templatePath.isEmpty() ? std::make_unique<Workbook>() : loadTemplate(templatePath).workbook;
    } catch (...) {
        m_workbook.reset();
    }
}

// The clipboard is left alone: the library never uses it.
CGridloomBuilder::~CGridloomBuilder() {
    m_workbook.reset();
    Terminate();
}

bool CGridloomBuilder::SetErrorCode(EGridloomErrorCode code) {
    m_error = code;
    return code == EGridloomErrorCode::Success;
}

bool CGridloomBuilder::need(Needs what) {
    if (!s_pApplication) {
        return SetErrorCode(EGridloomErrorCode::NoApplication);
    }
    if (what >= Needs::Workbook && !m_workbook) {
        return SetErrorCode(EGridloomErrorCode::NoWorkbook);
    }
    if (what >= Needs::Sheet && !m_sheet) {
        return SetErrorCode(EGridloomErrorCode::NoSheet);
    }
    if (what >= Needs::Range && !m_range) {
        return SetErrorCode(EGridloomErrorCode::NoRange);
    }
    return true;
}

bool CGridloomBuilder::fail(const QString& text) {
    qWarning().noquote() << "ERR :" << text;
    messages().show(text, kErrorCaption, MessageButtons::Ok);
    return SetErrorCode(EGridloomErrorCode::Failure);
}

bool CGridloomBuilder::Save(const QString& path, bool xlsx) {
    return guarded(false, [&] {
        if (!need(Needs::Workbook)) {
            return false;
        }
        const QString target = path.isEmpty() ? m_savedPath : path;
        const bool asXlsx = path.isEmpty() ? m_savedXlsx : xlsx;
        if (target.isEmpty()) {
            return fail(QStringLiteral("保存先のファイル名がありません。"));
        }
        int failures = 0;
        // The workbook is encoded once: the attempts that follow only write it again.
        std::optional<QByteArray> encoded;
        QString detail;
        QStringList leftOut;
        for (;;) {
            FileProblem problem = isHeldOpen(target) ? FileProblem::HeldOpen : FileProblem::None;
            if (problem == FileProblem::None && !encoded) {
                EncodedWorkbook made = encodeWorkbook(*m_workbook, asXlsx ? SaveFormat::Xlsx : SaveFormat::Xls);
                problem = made.problem;
                detail = made.detail;
                if (problem == FileProblem::None) {
                    encoded = std::move(made.bytes);
                    leftOut = std::move(made.leftOut);
                }
            }
            if (problem == FileProblem::None) {
                problem = writeEncodedWorkbook(*encoded, target);
            }
            if (problem == FileProblem::None) {
                m_savedPath = target;
                m_savedXlsx = asXlsx;
                // Saved, but without what the format cannot carry: the user hears what is missing.
                if (!leftOut.isEmpty()) {
                    messages().show(describeLeftOut(target, leftOut), kRetryCaption, MessageButtons::Ok);
                }
                return SetErrorCode(EGridloomErrorCode::Success);
            }
            // A workbook the format cannot hold would fail the same way again: only a held or unwritable file is
            // retried.
            const bool retriable = problem == FileProblem::HeldOpen || problem == FileProblem::WriteFailed;
            if (retriable && ++failures < kSilentSaveAttempts) {
                continue;
            }
            if (retriable && messages().show(kRetryQuestion, kRetryCaption, MessageButtons::YesNo)) {
                continue;
            }
            return fail(describeProblem(problem, target, detail));
        }
    });
}

bool CGridloomBuilder::ReOpen(const QString& path) {
    return guarded(false, [&] {
        if (!need(Needs::Workbook)) {
            return false;
        }
        m_workbook.reset();
        m_sheet = nullptr;
        m_range.reset();
        m_savedPath.clear();
        LoadOutcome outcome = loadTemplate(path);
        m_workbook = std::move(outcome.workbook);
        if (!m_workbook) {
            return fail(describeProblem(outcome.problem, path));
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

}  // namespace gridloom
