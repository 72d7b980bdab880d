#pragma once

namespace records {

// The data service of the per-pupil records of the open class. The main frame owns one for the whole run.
class CDbIndividualRecord {
public:
    CDbIndividualRecord() = default;
    CDbIndividualRecord(const CDbIndividualRecord&) = delete;
    CDbIndividualRecord& operator=(const CDbIndividualRecord&) = delete;
};

}  // namespace records
