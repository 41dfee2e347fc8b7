#pragma once

#include <memory>
#include <string>

#include "app/parent/parent_config.h"
#include "app/parent/parent_links.h"
#include "app/parent/rating_record.h"

class AppContext;
class SettingsHandler;
class ParentalGateHandler;
class RateBox;
class CustomRateBox;
class Email;

// The parent area: settings pop-up, gate, rating prompt, rate pop-up and feedback mail, one of each for
// the context, sharing the settings and the link opener. It builds them all and hands each the pieces it
// uses; none of them knows the area.
class ParentArea {
  public:
    explicit ParentArea(AppContext& ctx, ParentConfig config = {});
    ~ParentArea();
    ParentArea(const ParentArea&) = delete;
    ParentArea& operator=(const ParentArea&) = delete;

    ParentConfig config;

    SettingsHandler& settings() { return *settings_; }
    ParentalGateHandler& gate() { return *gate_; }
    RateBox& rateBox() { return *rateBox_; }
    CustomRateBox& customRateBox() { return *customRateBox_; }
    Email& email() { return *email_; }

    // Only links of a scheme this build allows reach the system; others are logged and dropped.
    bool openLink(const std::string& link) { return links_.open(link); }

  private:
    // Made in this order, each after what it is handed.
    ParentLinks links_;
    RatingRecord ratingRecord_;
    std::unique_ptr<Email> email_;
    std::unique_ptr<ParentalGateHandler> gate_;
    std::unique_ptr<CustomRateBox> customRateBox_;
    std::unique_ptr<RateBox> rateBox_;
    std::unique_ptr<SettingsHandler> settings_;
};

// The context's parent corner: the doors of the home screen's settings button and of the rating prompt.
void setParentCorner(AppContext& ctx);

// The back-key rows of the settings pop-up, the gate and the rate pop-up.
void addParentBackRows(AppContext& ctx);
