/*
 * Hands a feedback mail to the platform's composer and falls back to a mail link when there is no
 * supported composer or its result is a failure or undetermined. The composer answers through a
 * callback, so a shared flag tells that callback whether its answer is still wanted.
 */
#include "app/parent/email.h"

#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/parent/parent_links.h"
#include "app/parent/parent_rules.h"
#include "runtime/engine/runtime.h"

namespace {

std::string device(rt::Runtime& runtime) {
    return runtime.platform && runtime.platform->systemName ? runtime.platform->systemName() : "";
}

}  // namespace

Email::Email(rt::Runtime& runtime, const ParentConfig& config, ParentLinks& links)
    : rt_(runtime), config_(config), links_(links) {}

// The composer's callback captures `this`; clearing the flag makes a late answer return before it
// touches the destroyed object.
Email::~Email() {
    if (listening_) *listening_ = false;
}

std::string Email::subject() const {
    return parent_rules::mailSubject(Helper::currentPlatform, Utilities::getAppVersion());
}

void Email::prepareMail() {
    auto* composer = rt_.platform ? rt_.platform->mail.get() : nullptr;
    if (!composer || !composer->supported()) {
        sendMailLink();
        return;
    }
    // Starting another mail silences the earlier one, so a late failure of that one opens no extra
    // link.
    if (listening_) *listening_ = false;
    auto listening = std::make_shared<bool>(true);
    listening_ = listening;
    rt::MailRequest mail{config_.supportEmail, subject(), parent_rules::mailHtmlBody(device(rt_)), {}, {}};
    composer->compose(mail, [this, listening](rt::MailResult result) {
        if (!*listening) return;
        switch (result) {
            case rt::MailResult::Failed:
            case rt::MailResult::Undetermined:
                *listening = false;
                sendMailLink();
                break;
            case rt::MailResult::Cancelled:
            case rt::MailResult::Saved:
            case rt::MailResult::Sent:
                *listening = false;
                break;
            // Other results leave the flag set, so a final result that follows is still handled.
            default:
                break;
        }
    });
}

void Email::sendMailLink() {
    links_.open(parent_rules::mailLink(config_, subject(), device(rt_)));
}
