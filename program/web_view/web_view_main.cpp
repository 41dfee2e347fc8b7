// The game's web page: a window without decorations that the game places over its own view area, one
// web view in it, and every navigation the page starts held until the game answers. It speaks the
// lines of web_view_protocol on its standard input and output and ends when its input does.
#include <unistd.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "runtime/platform/web_view_protocol.h"

namespace wvp = rt::web_view_protocol;

namespace {

constexpr std::size_t kMaxPending = 32;

struct Pending {
    WebKitPolicyDecision* decision = nullptr;
    // A page that asked for a new window: on allow, its address loads here instead.
    std::string newWindowUrl;
};

struct Page {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    Window parent = 0;
    wvp::LineBuffer in;
    std::map<std::uint32_t, Pending> pending;
    std::uint32_t nextId = 1;
    // Page changes the game has allowed, by address, until their answer arrives.
    std::set<std::string> asked;
    // The game's own load, and its redirects until it commits, are not the page's navigations.
    enum class OwnLoad { Done, Expected, Redirecting } ownLoad = OwnLoad::Done;
};

// The game's channel; standard output itself goes to the error stream, so that nothing a library prints
// can pass for a report.
FILE* reports = nullptr;

void say(const wvp::Report& report) {
    const std::string line = wvp::format(report);
    if (std::fwrite(line.data(), 1, line.size(), reports) != line.size() || std::fflush(reports) != 0)
        gtk_main_quit();
}

void loadHere(Page& page, const std::string& url) {
    page.ownLoad = Page::OwnLoad::Expected;
    webkit_web_view_load_uri(page.view, url.c_str());
}

void keepAboveParent(Page& page) {
    GdkDisplay* display = gdk_display_get_default();
    if (!page.parent || !GDK_IS_X11_DISPLAY(display)) return;
    GdkWindow* own = gtk_widget_get_window(page.window);
    GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, page.parent);
    if (own && parent) gdk_window_set_transient_for(own, parent);
    if (parent) g_object_unref(parent);
}

void place(Page& page, const wvp::Area& area) {
    if (area.width <= 0 || area.height <= 0) {
        gtk_widget_hide(page.window);
        return;
    }
    gtk_window_move(GTK_WINDOW(page.window), area.x, area.y);
    gtk_window_resize(GTK_WINDOW(page.window), area.width, area.height);
    if (!gtk_widget_get_visible(page.window)) {
        gtk_widget_show_all(page.window);
        keepAboveParent(page);
        gtk_window_move(GTK_WINDOW(page.window), area.x, area.y);
    }
}

void answer(Page& page, const wvp::Answer& a) {
    auto it = page.pending.find(a.id);
    if (it == page.pending.end()) return;
    Pending p = std::move(it->second);
    page.pending.erase(it);
    if (a.allow && p.newWindowUrl.empty()) {
        // A page change the game allowed is not asked about again when its answer comes.
        if (WEBKIT_IS_NAVIGATION_POLICY_DECISION(p.decision) && page.asked.size() < kMaxPending) {
            auto* action = webkit_navigation_policy_decision_get_navigation_action(
                WEBKIT_NAVIGATION_POLICY_DECISION(p.decision));
            page.asked.insert(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
        }
        webkit_policy_decision_use(p.decision);
    } else
        webkit_policy_decision_ignore(p.decision);
    if (a.allow && !p.newWindowUrl.empty()) loadHere(page, p.newWindowUrl);
    g_object_unref(p.decision);
}

void obey(Page& page, const std::string& line) {
    auto command = wvp::parseCommand(line);
    if (!command) {
        std::fprintf(stderr, "web view: line dropped\n");
        return;
    }
    if (auto* load = std::get_if<wvp::Load>(&*command))
        loadHere(page, load->url);
    else if (auto* area = std::get_if<wvp::Area>(&*command))
        place(page, *area);
    else if (auto* a = std::get_if<wvp::Answer>(&*command))
        answer(page, *a);
    else
        gtk_main_quit();
}

gboolean readInput(GIOChannel*, GIOCondition, gpointer data) {
    auto& page = *static_cast<Page*>(data);
    // One read a wake-up: the channel is readable, so it does not wait.
    char buffer[8192];
    ssize_t n;
    do {
        n = ::read(0, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        gtk_main_quit();  // the game has gone
        return G_SOURCE_REMOVE;
    }
    page.in.append({buffer, static_cast<std::size_t>(n)});
    while (auto line = page.in.next()) obey(page, *line);
    return G_SOURCE_CONTINUE;
}

// Asks the game about a navigation; it stays held until the game answers.
gboolean ask(Page& page, WebKitPolicyDecision* decision, const char* uri, bool newWindow) {
    // What the game cannot be asked about does not happen.
    if (!uri || !wvp::isPlainUrl(uri) || page.pending.size() >= kMaxPending) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    const std::uint32_t id = page.nextId++;
    if (page.nextId > 0x7fffffffu) page.nextId = 1;
    page.pending[id] = {WEBKIT_POLICY_DECISION(g_object_ref(decision)), newWindow ? uri : ""};
    say(wvp::Navigate{id, uri});
    return TRUE;
}

// Only the page itself changing goes to the game; its frames load and move as they like. A navigation
// action does not say which frame it is for, so one that no tap or form started (a frame starting, a
// script or a refresh) goes ahead, and the game is asked when its answer proves to be the page's own
// document, before anything of it is shown.
gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                gpointer data) {
    auto& page = *static_cast<Page*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (page.ownLoad != Page::OwnLoad::Done ||
            !webkit_response_policy_decision_is_main_frame_main_resource(response))
            return FALSE;
        auto* request = webkit_response_policy_decision_get_request(response);
        if (page.asked.erase(webkit_uri_request_get_uri(request)) > 0) return FALSE;  // the game said yes
        return ask(page, decision, webkit_uri_request_get_uri(request), false);
    }
    auto* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    if (!newWindow && page.ownLoad != Page::OwnLoad::Done) {
        const bool own =
            page.ownLoad == Page::OwnLoad::Expected || webkit_navigation_action_is_redirect(action);
        if (own) {
            page.ownLoad = Page::OwnLoad::Redirecting;
            webkit_policy_decision_use(decision);
            return TRUE;
        }
        page.ownLoad = Page::OwnLoad::Done;
    }
    const bool started = webkit_navigation_action_is_user_gesture(action) ||
                         webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_OTHER;
    // Only what a frame can show: any other scheme is asked about first, as before.
    const bool frameScheme = uri && (g_str_has_prefix(uri, "https:") || g_str_has_prefix(uri, "http:") ||
                                     g_str_has_prefix(uri, "about:") || g_str_has_prefix(uri, "data:") ||
                                     g_str_has_prefix(uri, "blob:"));
    if (!newWindow && !started && frameScheme) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    return ask(page, decision, uri, newWindow);
}

void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto& page = *static_cast<Page*>(data);
    if (event == WEBKIT_LOAD_COMMITTED) page.ownLoad = Page::OwnLoad::Done;
}

gboolean key(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    say(wvp::Back{});
    return TRUE;
}

gboolean closing(GtkWidget*, GdkEvent*, gpointer) {
    // Closed from outside: the game decides, as with its back key.
    say(wvp::Back{});
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const int channel = ::dup(1);
    reports = channel >= 0 ? ::fdopen(channel, "w") : nullptr;
    if (!reports || ::dup2(2, 1) < 0) return 1;
    Page page;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--parent" && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            const unsigned long long xid = std::strtoull(argv[++i], &end, 10);
            if (errno == 0 && end && *end == '\0') page.parent = static_cast<Window>(xid);
        } else {
            std::fprintf(stderr, "usage: %s [--parent XID]\n", argv[0]);
            return 2;
        }
    }
    // Only an X11 window can be placed by its own program, as the game's window is by SDL.
    gdk_set_allowed_backends("x11,*");
    gtk_init(nullptr, nullptr);

    page.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(page.window), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(page.window), TRUE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(page.window), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(page.window), TRUE);
    page.view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    WebKitSettings* settings = webkit_web_view_get_settings(page.view);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    gtk_container_add(GTK_CONTAINER(page.window), GTK_WIDGET(page.view));
    g_signal_connect(page.view, "decide-policy", G_CALLBACK(decide), &page);
    g_signal_connect(page.view, "load-changed", G_CALLBACK(loadChanged), &page);
    g_signal_connect(page.window, "key-press-event", G_CALLBACK(key), &page);
    g_signal_connect(page.window, "delete-event", G_CALLBACK(closing), &page);

    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), readInput, &page);
    say(wvp::Ready{});
    gtk_main();

    for (auto& [id, p] : page.pending) {
        webkit_policy_decision_ignore(p.decision);
        g_object_unref(p.decision);
    }
    g_io_channel_unref(input);
    gtk_widget_destroy(page.window);
    return 0;
}
