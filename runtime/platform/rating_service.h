#pragma once

#include <functional>
#include <stdexcept>

namespace rt {

enum class RatingResult { Displayed, Cancelled, Declined, Later, Rate };

// The platform's in-app rating service. Any call may throw when the service turns out not to work.
class RatingService {
  public:
    virtual ~RatingService() = default;
    virtual bool supported() const = 0;
    virtual bool reviewSupported() const = 0;
    // Reports nothing back.
    virtual void requestReview() = 0;
    // Results come later, on the main thread.
    virtual void showRateDialog(std::function<void(RatingResult)> onResult) = 0;
    virtual void openStorePage() = 0;
};

// The desktop has none.
class NoRatingService : public RatingService {
  public:
    bool supported() const override { return false; }
    bool reviewSupported() const override { return false; }
    void requestReview() override { fail(); }
    void showRateDialog(std::function<void(RatingResult)>) override { fail(); }
    void openStorePage() override { fail(); }

  private:
    [[noreturn]] static void fail() { throw std::runtime_error("no rating service on this system"); }
};

// Records every call; a test reports the dialog's results.
class RecordingRatingService : public RatingService {
  public:
    bool supported() const override { return available; }
    bool reviewSupported() const override { return review; }
    void requestReview() override {
        ++reviews;
        if (throws) throw std::runtime_error("rating service broke");
    }
    void showRateDialog(std::function<void(RatingResult)> onResult) override {
        ++dialogs;
        if (throws) throw std::runtime_error("rating service broke");
        listener = std::move(onResult);
    }
    void openStorePage() override {
        ++storePages;
        if (throws) throw std::runtime_error("rating service broke");
    }
    void report(RatingResult result) {
        if (auto l = listener) l(result);
    }
    bool available = true;
    bool review = false;
    bool throws = false;
    int reviews = 0;
    int dialogs = 0;
    int storePages = 0;
    std::function<void(RatingResult)> listener;
};

}  // namespace rt
