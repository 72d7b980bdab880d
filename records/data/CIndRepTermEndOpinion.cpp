/*
 * Reads one class's viewpoint kinds, written opinions and standard sentences into memory, then
 * answers opinion queries from those copies. A query looks for a written opinion first; failing
 * that, it ranks the pupil's viewpoints by score rate and joins the sentences of the top two. Load
 * has to run before any query, because until then there are neither tables nor results to work
 * from.
 */
#include "records/data/CIndRepTermEndOpinion.h"

#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/EvaluationMarks.h"
#include "platform/text/WholeCharacters.h"
#include "records/data/RowFields.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>

namespace records {

namespace {

using namespace store::classxml;

using store::classxml::kViewpointNameLength;
constexpr int kFirstHalf = 4;
constexpr int kSecondHalf = 5;

}  // namespace

void CIndRepTermEndOpinion::Load(const classdata::CTermViewpointResults* results) {
    m_sentences.clear();
    m_written.clear();
    m_kinds.clear();
    // Set before the archive is opened, so a failed open still replaces the results while the
    // tables stay empty; composing then finds no kinds and returns an empty string.
    m_results = results;
    store::XmlTableCursor c;
    if (!c.Open(m_context.archivePath(), kDocument)) {
        return;
    }
    // Each table is selected on its own: if one selection fails, its list stays empty and the
    // others are still filled.
    if (c.Select(kViewpointKindTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            m_kinds.push_back(
                {c.GetIntByTag(kViewpointCodeField),
                 platform::text::cutCharacters(c.GetStringByTag(kViewpointNameField), kViewpointNameLength),
                 c.GetIntByTag(kSubjectCodeField)});
        }
    }
    if (c.Select(kPupilTermSentence2Table, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            m_written.push_back({c.GetIntByTag(kPupilIdField), c.GetIntByTag(kSubjectCodeField),
                                 c.GetIntByTag(kTermCodeField),
                                 platform::text::cutCharacters(c.GetStringByTag(kSentenceField), kOpinionLength),
                                 c.GetIntByTag(kLockField) == 1});
        }
    }
    if (c.Select(kTermSentenceTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            m_sentences.push_back({c.GetIntByTag(kTermCodeField), c.GetIntByTag(kSubjectCodeField),
                                   c.GetIntByTag(kViewpointCodeField), c.GetStringByTag(kGradeLetterField).left(1),
                                   platform::text::cutCharacters(c.GetStringByTag(kSentenceField), kOpinionLength)});
        }
    }
}

QString CIndRepTermEndOpinion::GetOpinion(int pupilId, int termCode, int subjectCode, bool* locked) const {
    for (const _stIndTermEndOpi2& w : m_written) {
        // A matching row wins even when its text is empty, so it keeps the composed opinion from
        // appearing. HasWrittenOpinion, by contrast, passes over blank text.
        if (w.pupilId == pupilId && w.termCode == termCode && w.subjectCode == subjectCode) {
            if (locked) {
                *locked = w.locked;
            }
            return w.opinion;
        }
    }
    if (locked) {
        *locked = false;
    }
    return MakeStandardOpinion(pupilId, termCode, subjectCode);
}

bool CIndRepTermEndOpinion::HasWrittenOpinion(int termCode, const std::function<bool(int subjectCode)>& chosen) const {
    return std::any_of(m_written.begin(), m_written.end(), [&](const _stIndTermEndOpi2& w) {
        return w.termCode == termCode && !w.opinion.trimmed().isEmpty() && chosen(w.subjectCode) &&
               m_context.roster().IsCarried(w.pupilId);
    });
}

QString CIndRepTermEndOpinion::MakeStandardOpinion(int pupilId, int termCode, int subjectCode) const {
    if (!m_results) {
        return {};
    }
    const bool merged = m_context.applicationState().languageAndKanji;
    const QString attitude = classdata::AttitudeViewpointNameOf(subjectCode);
    // Walking the kinds from the last and placing equal rates after those present makes the earlier kind win a tie.
    std::multimap<int, std::pair<int, QString>> byRate;
    for (auto kind = m_kinds.rbegin(); kind != m_kinds.rend(); ++kind) {
        if (kind->subjectCode != subjectCode || kind->viewpointName == attitude) {
            continue;
        }
        // Japanese is ranked either by the combined viewpoint or by its two parts, so the same
        // material does not compete twice: merged drops kanji and words, unmerged drops language.
        if (subjectCode == kJapaneseSubject &&
            (merged ? kind->viewpointName == kKanjiName || kind->viewpointName == kWordsName
                    : kind->viewpointName == kLanguageName)) {
            continue;
        }
        const QString mark = m_results->GetMark(pupilId, subjectCode, termCode, kind->viewpointCode);
        if (mark == QStringView(classdata::kNoMark)) {
            continue;
        }
        const int score = m_results->GetScore(pupilId, subjectCode, termCode, kind->viewpointCode);
        const int full = m_results->GetFullScore(pupilId, subjectCode, termCode, kind->viewpointCode);
        // Integer division truncates, so 50 of 60 gives 83. A zero score or zero full marks gives
        // 0, which avoids dividing by zero and keeps the viewpoint in the ranking at the bottom.
        const int rate = score != 0 && full != 0 ? score * 100 / full : 0;
        byRate.emplace(rate, std::make_pair(kind->viewpointCode, mark));
    }
    // 後期 has no sentences of its own: it speaks with those of 前期.
    const int searchTerm = termCode == kSecondHalf ? kFirstHalf : termCode;
    // The first matching sentence wins. The returned pointer refers into m_sentences, which does
    // not change during this call.
    const auto sentenceOf = [&](int viewpoint, const QString& mark) -> const QString* {
        for (const _stTermEndSentence& s : m_sentences) {
            if (s.termCode == searchTerm && s.subjectCode == subjectCode && s.viewpointCode == viewpoint &&
                s.mark == mark) {
                return &s.sentence;
            }
        }
        return nullptr;
    };
    QString out;
    int taken = 0;
    // Goes from the highest rate down: of 83, 70 and 40, the first two are taken. A viewpoint
    // without a sentence still uses up its place, so the third is not tried instead.
    for (auto it = byRate.rbegin(); it != byRate.rend() && taken < 2; ++it, ++taken) {
        const QString* sentence = sentenceOf(it->second.first, it->second.second);
        if (!sentence) {
            continue;
        }
        out += *sentence;
        // The break belongs to the first place, so it stays at the end of the text when the second
        // place adds nothing.
        if (taken == 0) {
            out += u"\r\n"_qs;
        }
    }
    return out;
}

}  // namespace records
