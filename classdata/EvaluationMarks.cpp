/*
 * Converts between numbers, evaluation marks and levels for classes with three or five steps. The
 * step setting comes from the class context, and the thresholds are copied from either an
 * evaluation item or a unit's criteria row, so one set of rules serves both. The lookups of the
 * attitude criteria and of a subject's input form read the same context; nothing is stored here.
 */
#include "classdata/EvaluationMarks.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassTestList.h"

#include <array>

namespace classdata {

namespace {

constexpr std::array<char16_t, 5> kMarks = {u'A', u'B', u'C', u'D', u'E'};

// The enum values are themselves the step counts, so the cast yields the highest level, 3 or 5.
int stepCount(EvaluationSteps steps) {
    return static_cast<int>(steps);
}

}  // namespace

EvaluationSteps EvaluationStepsOf(int levels) {
    return levels == 3 ? EvaluationSteps::Three : EvaluationSteps::Five;
}

EvaluationSteps ClassEvaluationSteps(const classcontext::CClassContext& context) {
    return EvaluationStepsOf(context.screen().classSetting.evaluationLevels);
}

EvaluationThresholds ThresholdsOf(const classcontext::_stEvalItem& item) {
    return {item.thresholdA, item.thresholdB, item.thresholdC, item.thresholdD};
}

EvaluationThresholds ThresholdsOf(const classcontext::_stUnitPointEval& criteria) {
    return {criteria.thresholdA, criteria.thresholdB, criteria.thresholdC, criteria.thresholdD};
}

// The first threshold reached from the top wins, which relies on a >= b >= c >= d. With 80, 50, 30
// and 10, the number 20 is a C in three steps and a D in five.
QString EvaluationMarkFor(int number, const EvaluationThresholds& t, EvaluationSteps steps) {
    if (number >= t.a) {
        return u"A"_qs;
    }
    if (number >= t.b) {
        return u"B"_qs;
    }
    if (steps == EvaluationSteps::Three || number >= t.c) {
        return u"C"_qs;
    }
    return number >= t.d ? u"D"_qs : u"E"_qs;
}

int EvaluationMarkValue(const QString& mark, const EvaluationThresholds& t, EvaluationSteps steps) {
    if (mark == u"B") {
        return t.b;
    }
    if (mark == u"C") {
        // With three steps t.c is not used; the integer division drops a fraction, so a B
        // threshold of 55 gives 27.
        return steps == EvaluationSteps::Three ? t.b / 2 : t.c;
    }
    if (mark == u"D") {
        return t.d;
    }
    if (mark == u"E") {
        return t.d / 2;
    }
    return kNoNumber;
}

int EvaluationMarkLevel(const QString& mark, EvaluationSteps steps) {
    // front() needs a character, so an empty text has to be turned away first.
    if (mark.size() != 1) {
        return 0;
    }
    // Only marks the class has are searched: D is level 4 with five steps but 0 with three.
    for (int level = 1; level <= stepCount(steps); ++level) {
        if (mark.front() == kMarks[static_cast<size_t>(level - 1)]) {
            return level;
        }
    }
    return 0;
}

std::optional<QString> EvaluationLevelMark(int level, EvaluationSteps steps) {
    if (level < 1 || level > stepCount(steps)) {
        return std::nullopt;
    }
    return QString(kMarks[static_cast<size_t>(level - 1)]);
}

QString AttitudeViewpointName(const QString& subjectName) {
    return subjectName == kEnglishSubjectName ? kEnglishAttitudeViewpoint : kAttitudeViewpoint;
}

QString AttitudeViewpointNameOf(int subjectCode) {
    return subjectCode == kEnglishSubjectCode ? kEnglishAttitudeViewpoint : kAttitudeViewpoint;
}

const classcontext::_stUnitPointEval* FindAttitudeCriteria(const classcontext::CClassContext& context,
                                                           const classcontext::_stClassUnit& unit) {
    // The subject code only picks the viewpoint name; the row itself is found by unit code and
    // that name.
    return classcontext::FindCriteriaRowByName(context.criteria(), unit.unitCode,
                                               AttitudeViewpointNameOf(unit.subjectCode));
}

int SubjectInputForm(const classcontext::CClassContext& context, int subjectCode) {
    for (const classcontext::SubjectInfo& subject : context.GetSubjectList()) {
        if (subject.subjectCode == subjectCode) {
            return subject.inputFormat;
        }
    }
    return -1;
}

int CurrentSubjectInputForm(const classcontext::CClassContext& context) {
    return SubjectInputForm(context, context.screen().currentSubjectCode);
}

}  // namespace classdata
