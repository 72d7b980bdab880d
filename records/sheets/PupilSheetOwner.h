#pragma once

namespace records {

// What a per-pupil sheet asks the screen it is built for: which subjects and viewpoints the teacher chose to show.
class PupilSheetOwner {
public:
    virtual bool IsSubjectSelected(int subjectCode) const = 0;
    virtual int CountSelectedSubjects() const = 0;
    // Whether the screen shows the subject's viewpoint; a screen without viewpoint choices shows every one.
    virtual bool IsViewpointShown(int subjectCode, int viewpointCode) const { return true; }

protected:
    ~PupilSheetOwner() = default;
};

}  // namespace records
