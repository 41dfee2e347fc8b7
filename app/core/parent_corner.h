#pragma once

// The parent area's doors on the child's side: the home screen's settings button and the rating prompt
// after a game. The parent area's own, set once as the app is built; without one nothing opens.
class ParentCorner {
  public:
    virtual ~ParentCorner() = default;

    virtual void showSettings() = 0;
    // A transition has brought a game screen: the prompt decides itself whether to ask.
    virtual void showRatePopUp() = 0;
};
