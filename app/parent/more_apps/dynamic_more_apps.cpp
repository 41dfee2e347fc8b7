/*
 * Lays out a scrolling strip of app icons along the bottom of a container and acts on taps.
 * AddMoreApps() builds the panel, marker, icons and scroller; a tap passes through the optional
 * gate to act(), which opens a store link or shows a web page. Links are checked before they leave
 * for the opener or the web view, and navigation inside the page comes back through navigated().
 * The container is kept as a raw pointer, so destroy() must run while that container still lives.
 */
#include "app/parent/more_apps/dynamic_more_apps.h"

#include <cmath>

#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/parent/more_apps/more_apps.h"
#include "runtime/display/shape.h"
#include "runtime/display/symbols.h"
#include "runtime/engine/runtime.h"
#include "runtime/net/url.h"

namespace {

// Plain art for the bar when no bundle brings its own; `label`, when given, is written across it.
void defineArt(rt::SymbolRegistry& symbols, const char* name, double w, double h, std::uint32_t color,
               double alpha, const char* label = nullptr) {
    // A symbol already registered under this name wins, so a bundle's own art is kept and repeated
    // calls define nothing twice.
    if (symbols.has(name)) return;
    rt::ShapeDef art;
    art.rects = {{{0, 0, w, h}, color, alpha}};
    auto content = std::make_shared<rt::SymbolDef>(rt::SymbolDef{std::string(name) + "Art", art});
    rt::ClipDef clip;
    clip.stopped = true;
    rt::PlacementDef placement;
    placement.content = content;
    clip.placements.push_back(placement);
    if (label) {
        rt::TextDef text;
        text.text = label;
        // For the 200 by 40 marker this gives text of size 18 in a box 28 high that starts 8 below
        // the top edge.
        text.size = h * 0.45;
        text.color = 0x1d3557;
        text.bold = true;
        text.align = rt::TextAlign::Center;
        text.width = w;
        text.height = h * 0.7;
        rt::PlacementDef words;
        words.name = "label";
        words.content = std::make_shared<rt::SymbolDef>(rt::SymbolDef{std::string(name) + "Label", text});
        words.y = h * 0.2;
        clip.placements.push_back(words);
    }
    auto symbol = std::make_shared<rt::SymbolDef>(rt::SymbolDef{name, clip});
    // The registered factory shares ownership of the definition, so it outlives this function; a
    // fresh instance is made from it per call.
    symbols.define(name, [symbol] { return rt::instantiate(symbol); });
}

}  // namespace

DynamicMoreApps::DynamicMoreApps(rt::Runtime& runtime, const MoreApps& apps, OpenLink openLink,
                                 MakeWebView makeWebView, Gate gate)
    : rt_(runtime),
      apps_(apps),
      openLink_(std::move(openLink)),
      makeWebView_(std::move(makeWebView)),
      gate_(std::move(gate)) {}

DynamicMoreApps::~DynamicMoreApps() {
    destroy();
}

rt::DisplayObjectPtr DynamicMoreApps::symbol(const char* name) {
    auto& symbols = rt_.symbols;
    defineArt(symbols, kPanel, 1280, 144, 0x1d3557, 0.85);
    // Tells a grown-up what the strip is: the maker's own apps, shown as an advertisement.
    defineArt(symbols, kMarker, 200, 40, 0xffd166, 1, kMarkerLabel);
    defineArt(symbols, kSpacer, 10, 10, 0x000000, 0);
    return symbols.create(name);
}

// Does nothing while a bar is standing. Without panel or marker art it logs, clears what it had
// set and adds nothing to the container, so a later call can try again.
void DynamicMoreApps::AddMoreApps(rt::Container& container) {
    if (standing()) return;
    const double W = Helper::_width, H = Helper::_height;
    icons_ = apps_.getLoadedImages();
    home_ = &container;

    panel_ = symbol(kPanel);
    marker_ = symbol(kMarker);
    if (!panel_ || !marker_) {
        rt_.log.write("MoreApps :: the bar's art is missing");
        panel_ = marker_ = nullptr;
        home_ = nullptr;
        return;
    }
    panel_->setName(kPanel);
    Utilities::scalingHeight(panel_.get(), 0.2);
    panel_->setWidth(W);
    // Read only after scaling, because the positions of the marker, icons, strip and touch area
    // below are all worked out from this final height.
    const double panelH = panel_->height();
    // The art's origin is its top-left corner, so centring is done by hand.
    Utilities::placing(panel_.get(), Helper::stageCenterX - panel_->width() / 2, H - panelH);
    container.addChild(panel_);

    marker_->setName(kMarker);
    Utilities::scalingHeight(marker_.get(), 0.075);
    // Centred on the panel's top edge at the left (the art's origin is its own top-left).
    Utilities::placing(marker_.get(), 0, H - panelH - marker_->height() / 2);
    container.addChild(marker_);

    iconsContainer_ = rt::Container::create();
    double running = 0;
    for (const auto& icon : icons_) {
        // An entry whose scale cannot be parsed still gets an icon, at 0.1.
        const double scale = more_apps::parseScale(icon.data.scale).value_or(0.1);
        Utilities::scalingHeight(icon.icon.get(), scale);
        // `running` is the end of the previous icon's slot. With W = 1280 and icons 100 wide, the
        // first stands at 32 and ends its slot at 172, and the second stands at 204: a gap of 72,
        // which is 40 percent of the icon plus W / 40.
        const double x = running + W / 40;
        Utilities::placing(icon.icon.get(), x, panelH / 2 - icon.icon->height() / 2);
        running = x + 1.4 * icon.icon->width();
        iconsContainer_->addChild(icon.icon);
        // The handler holds its own copy of the entry, so it does not depend on icons_ or the loop
        // variable.
        icon.icon->on(rt::PointerType::Tap, owner_, [this, data = icon](rt::PointerEvent&) { tapped(data); });
    }
    // Invisible, but as a child of the strip it carries the content on past the last icon, leaving
    // room at the right end. The bar works without it.
    if (auto spacer = symbol(kSpacer)) {
        spacer->setName(kSpacer);
        Utilities::scalingHeight(spacer.get(), 0.1);
        spacer->setAlpha(0);
        Utilities::placing(spacer.get(), running + W / 40, std::floor(panelH / 2));
        iconsContainer_->addChild(spacer);
    }
    // The icons were placed relative to the panel's top, so the whole strip is moved down to it
    // here.
    iconsContainer_->setPosition(0, H - panelH);

    hitArea_ = rt::Container::create();
    auto touch = rt::Shape::create();
    touch->fillRect(0, H - panelH, W, H, 0x000000, 0);
    hitArea_->addChild(touch);
    scroller_ = Utilities::addScroll(rt_, iconsContainer_, container, true, false, kScrollName, hitArea_,
                                     {0, H - panelH, W, H});
    if (scroller_) {
        // The strip shows that it moves: to its end at once, then back with animation.
        scroller_->scrollToRight(false);
        scroller_->scrollToOrigin(true);
    }
    // Its label stays readable over the icons.
    container.setChildIndex(marker_, container.numChildren() - 1);
}

void DynamicMoreApps::tapped(const LoadedImage& icon) {
    if (!gate_) {
        act(icon);
        return;
    }
    // The bar may have gone by the time the gate is passed.
    gate_([this, icon, alive = owner_.token()] {
        if (rt::isAlive(alive)) act(icon);
    });
}

void DynamicMoreApps::act(const LoadedImage& icon) {
    // The entry's type alone picks the route; an unknown type is only logged, cut to 40 characters
    // because the text comes from the feed.
    if (icon.data.type == "html")
        showPage(icon.data.clickLink);
    else if (icon.data.type == "appstore")
        open(icon.data.clickLink);
    else
        rt_.log.write("MoreApps :: unknown entry type \"" + icon.data.type.substr(0, 40) + "\"");
}

void DynamicMoreApps::open(const std::string& link) {
    // Checked against the running platform at the moment of the tap; a refused link never reaches
    // the opener.
    if (!more_apps::isAllowedLink(link, apps_.platform())) {
        rt_.log.write("MoreApps :: link refused: " + link.substr(0, 120));
        return;
    }
    if (!openLink_ || !openLink_(link)) rt_.log.write("MoreApps :: the link could not be opened");
}

void DynamicMoreApps::showPage(const std::string& link) {
    // A page is a web address; store schemes and the rest go nowhere near the web view.
    // The page is loaded by the game itself: a feed from outside may not point it at this machine.
    const bool local =
        more_apps::isOnThisMachine(link) && !more_apps::isOnThisMachine(apps_.settings().address);
    // A link to this machine passes only when the configured feed address is on this machine too.
    // Without a web view factory the page is refused as well.
    if (!more_apps::isAllowedLink(link, "") || local || !makeWebView_) {
        rt_.log.write("MoreApps :: page refused: " + link.substr(0, 120));
        return;
    }
    // The web view is made for the first page and reused for later ones. The navigation handler is
    // attached before load(), so it is in place for the first page too.
    if (!webView_) {
        webView_ = makeWebView_();
        if (!webView_) return;
        webView_->onNavigation([this](const std::string& location) { return navigated(location); });
    }
    webView_->load(link);
    setWebShown(true);
}

// Cancels the navigation in all cases and acts on the address itself. On the configured host the
// page is shown again, after opening the store if the address carries an ASIN; for another host or
// an address that cannot be parsed, the view stays hidden.
rt::WebView::Decision DynamicMoreApps::navigated(const std::string& location) {
    setWebShown(false);
    auto url = rt::parseUrl(location);
    // The empty test matters when no host is configured: an address without a host would otherwise
    // count as a match.
    if (url && url->host == apps_.settings().host && !url->host.empty()) {
        if (auto asin = more_apps::asinOf(location)) {
            const std::string store = kStoreLink + *asin;
            if (!openLink_ || !openLink_(store)) rt_.log.write("MoreApps :: the store could not be opened");
        }
        setWebShown(true);
    }
    return rt::WebView::Decision::Cancel;
}

// Hiding means giving the view an empty area; the view itself is kept for the next page. Without a
// view the flag stays false, whatever was asked.
void DynamicMoreApps::setWebShown(bool shown) {
    webShown_ = shown && webView_;
    if (webView_)
        webView_->setViewArea(webShown_ ? rt::Rect{0, 0, Helper::_width, Helper::_height} : rt::Rect{});
}

// The result tells the caller whether a page was showing and has been hidden, so false means there
// was nothing to close.
bool DynamicMoreApps::hideWebView() {
    if (!webShown_) return false;
    setWebShown(false);
    return true;
}

// Resetting the owner first ends the icon taps and makes a gate passed later find a dead token. A
// second call, such as the destructor's after an explicit one, finds the members already cleared.
void DynamicMoreApps::destroy() {
    owner_.reset();
    if (home_) {
        // The parent is compared first, so art that has since been taken out or moved elsewhere is
        // left alone.
        if (panel_ && panel_->parent() == home_) home_->removeChild(panel_);
        if (marker_ && marker_->parent() == home_) home_->removeChild(marker_);
    }
    panel_ = marker_ = nullptr;
    if (webView_) webView_->dispose();
    webView_.reset();
    webShown_ = false;
    if (scroller_) Utilities::removeScroll(kScrollName);
    scroller_.reset();
    if (hitArea_ && home_ && hitArea_->parent() == home_) home_->removeChild(hitArea_);
    hitArea_.reset();
    // Frees the icons from this strip before it is dropped, so one still held elsewhere does not
    // keep it as its parent.
    if (iconsContainer_) iconsContainer_->removeChildren();
    iconsContainer_.reset();
    icons_.clear();
    // Cleared last, since the removals above still need the container.
    home_ = nullptr;
}
