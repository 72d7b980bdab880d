#pragma once

#include "evaluation/CGuideRepEvaluationMgr.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CRepBaseBean.h"
#include "reports/class/beans/PointReportData.h"
#include "tests/classdata/FixtureClass.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tests {

// The display marks of the bean tests' class: ◎ ○ △ ▲ ×.
inline const QString kBeanTestMarks =
    u"<R_学級集計得点表示><A>◎</A><B>○</B><C>△</C><D>▲</D><E>×</E></R_学級集計得点表示>\n"_qs;

// A class report bean's test: the class open with its display marks, the achievement cache prepared for the class
// reports and an evaluation manager on it. A derived test drops its bean before this tears down.
class ReportBeanTest : public OpenClassTest {
protected:
    void openWithMarks(FixtureClassOptions o, bool absentCountsAsZero = false) {
        o.extraTables += FixtureTable(u"学級集計得点表示"_qs, kBeanTestMarks);
        openClass(o);
        cache = std::make_unique<reports::CDbClassAchievement>(absentCountsAsZero, context.get());
        cache->PrepareForClassReport();
        manager = std::make_unique<evaluation::CGuideRepEvaluationMgr>(context.get());
    }
    void TearDown() override {
        manager.reset();
        cache.reset();
        OpenClassTest::TearDown();
    }
    // Makes the subject of the code the bean's current one.
    static void selectSubject(reports::CRepBaseBean& bean, int code) {
        for (size_t i = 0; i < bean.subjects().size(); ++i) {
            if (bean.subjects()[i].code == code) {
                bean.SelectSubject(static_cast<int>(i));
                return;
            }
        }
        FAIL() << "no subject " << code;
    }
    // The texts of rows of cells.
    static std::vector<QStringList> texts(const reports::ReportRows& rows) {
        std::vector<QStringList> out;
        for (const reports::ReportRow& r : rows) {
            QStringList line;
            for (const reports::RowCell& c : r) {
                line << c.text;
            }
            out.push_back(line);
        }
        return out;
    }
    // The rows, a line each, cells between bars.
    static QString dump(const std::vector<QStringList>& rows) {
        QStringList out;
        for (const QStringList& r : rows) {
            out << r.join(u'|');
        }
        return out.join(u'\n');
    }

    std::unique_ptr<reports::CDbClassAchievement> cache;
    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> manager;
};

}  // namespace tests
