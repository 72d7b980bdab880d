#pragma once

namespace records {

// What a per-pupil sheet asks the screen it is built for: which subjects the teacher chose to show.
class PupilSheetOwner {
public:
    virtual bool IsSubjectSelected(int subjectCode) const = 0;
    virtual int CountSelectedSubjects() const = 0;

protected:
    ~PupilSheetOwner() = default;
};

}  // namespace records
