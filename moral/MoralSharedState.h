#pragma once

namespace moral {

// What the moral-education screens share while the program runs. The main frame owns it.
class MoralSharedState {
public:
    MoralSharedState() = default;
    MoralSharedState(const MoralSharedState&) = delete;
    MoralSharedState& operator=(const MoralSharedState&) = delete;
};

}  // namespace moral
