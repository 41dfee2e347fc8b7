/*
 * Sends the feedback mail in one of two ways. prepareMail hands a request to the platform's mail
 * composer where that is supported; otherwise, or when the composer reports a failure,
 * sendMailLink opens a mail link through the parent area. The composer's answer may come later, so
 * a shared flag tells its callback whether anyone still waits for it.
 */
#include "app/parent/email.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/parent/parent_area.h"
#include "app/parent/parent_rules.h"

namespace {

std::string device(AppContext& ctx) {
    return ctx.rt.platform && ctx.rt.platform->systemName ? ctx.rt.platform->systemName() : "";
}

}  // namespace

Email::Email(AppContext& ctx, ParentArea& area) : ctx_(ctx), area_(area) {}

Email::~Email() {
    if (listening_) *listening_ = false;
}

std::string Email::subject() const {
    return parent_rules::mailSubject(Helper::currentPlatform, Utilities::getAppVersion());
}

void Email::prepareMail() {
    auto* composer = ctx_.rt.platform ? ctx_.rt.platform->mail.get() : nullptr;
    if (!composer || !composer->supported()) {
        sendMailLink();
        return;
    }
    // Silences the callback of an earlier request, so that only the newest one can still fall back
    // to the link.
    if (listening_) *listening_ = false;
    auto listening = std::make_shared<bool>(true);
    listening_ = listening;
    rt::MailRequest mail{
        area_.config.supportEmail, subject(), parent_rules::mailHtmlBody(device(ctx_)), {}, {}};
    composer->compose(mail, [this, listening](rt::MailResult result) {
        // Checked before `this` is touched: the lambda shares the flag and so can outlive the
        // Email, whose destructor clears it.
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
            default:
                break;
        }
    });
}

void Email::sendMailLink() {
    area_.openLink(parent_rules::mailLink(area_.config, subject(), device(ctx_)));
}
