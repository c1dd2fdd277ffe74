/*
 * Checks the parts of a finding that other tools rely on: its severity, the manifest's field name
 * and the start of its message. deck() builds a presentation without findings, and each case
 * changes it in one way before it is built and checked, so exactly one finding must result. The
 * cases cover the frame, the intro and exit items, the menu and both of its items.
 */
#include "tools/inspect_findings.h"

#include <gtest/gtest.h>

#include <functional>

#include "authoring/presentation_builder.h"

namespace tools {
namespace {

using authoring::PresentationBuilder;
using player::ItemAction;

// A frame, and one menu of a framed view and an open_menu item: every value within its limits.
PresentationBuilder deck() {
    PresentationBuilder builder;
    builder.header.frame.first_text_row = 3;
    builder.frame_screen = builder.add_screen(authoring::text_screen({"frame"}, 0x1F));
    authoring::MenuSpec menu;
    // The menu is its own parent, which keeps parent_menu within 1..1.
    menu.record.menu_number = menu.record.parent_menu = 1;
    player::ItemRecord view = authoring::make_item(ItemAction::view, "View", "View", 5, 5);
    // This flag brings the frame into use; without it the frame cases would yield no finding at
    // all.
    view.framed = 1;
    menu.items.push_back({view, builder.add_screen(authoring::text_screen({"notes"}, 0x07))});
    player::ItemRecord open = authoring::make_item(ItemAction::open_menu, "Again", "Again", 5, 6);
    // An open_menu item keeps its target in screen.start, so this one opens menu 1 again.
    open.screen.start = 1;
    menu.items.push_back({open, {}});
    builder.menus.push_back(menu);
    return builder;
}

// What build and play take from a finding, and the listing does not show: the manifest's field
// and whether the player gets past it.
TEST(InspectFindings, EachNamesTheManifestsFieldAndWhetherThePlayerGetsPast) {
    struct Case {
        const char* what;
        std::function<void(PresentationBuilder&)> change;
        Severity severity;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"frame before the file",
         [](PresentationBuilder& b) {
             // The attached screen is dropped first, so that the range set by hand is the one that
             // ends up in the file.
             b.frame_screen.reset();
             // The negative start makes it unplayable, the end above 0 makes it "partly". At 170
             // bytes it is shorter than a page, so no second finding joins it.
             b.header.frame.frame_screen = {-160, 10};
         },
         Severity::unplayable, "frame.screen", "frame: frame_screen -160..10 lies partly outside the file"},
        {"bar_empty", [](PresentationBuilder& b) { b.header.frame.bar_empty.length = 12; }, Severity::warning,
         "frame.bar_empty", "frame: bar_empty has the length byte 12"},
        {"intro past the end",
         [](PresentationBuilder& b) {
             // 199900 bytes are 1249 lines, far below the viewer's limit, so only the end outside
             // the file is reported.
             b.header.intro_item.screen = {100, 200000};
         },
         Severity::unplayable, "intro.screen", "intro_item: screen 100..200000 lies partly outside"},
        {"exit backwards",
         [](PresentationBuilder& b) {
             // The negative size ends the range check at once, so this stays a warning.
             b.header.exit_item.screen = {5, 0};
         },
         Severity::warning, "exit.screen", "exit_item: screen ends before it starts (5..0)"},
        {"parent", [](PresentationBuilder& b) { b.menus[0].record.parent_menu = 4; }, Severity::warning,
         "menus[1].parent", "menu 1: parent_menu 4 is outside 1..1"},
        {"label", [](PresentationBuilder& b) { b.menus[0].items[0].record.normal_label.length = 41; },
         Severity::warning, "menus[1].items[1].label", "menu 1 item 1: normal_label has the length byte 41"},
        {"title", [](PresentationBuilder& b) { b.menus[0].items[0].record.title.length = 41; }, Severity::warning,
         "menus[1].items[1].title", "menu 1 item 1: title has the length byte 41"},
        {"target", [](PresentationBuilder& b) { b.menus[0].items[1].record.screen.start = 9; }, Severity::warning,
         "menus[1].items[2].target", "menu 1 item 2: target_menu 9 is outside 1..1"},
        {"empty view",
         [](PresentationBuilder& b) {
             b.menus[0].items[0].screen.reset();
             b.menus[0].items[0].record.screen = {};
         },
         Severity::note, "menus[1].items[1].screen", "menu 1 item 1: the screen range is empty"},
        {"unknown action", [](PresentationBuilder& b) { b.menus[0].items[1].record.action = ItemAction{9}; },
         Severity::note, "menus[1].items[2].action", "menu 1 item 2: Enter on this item does nothing"},
    };
    // Shows that the deck starts without findings, so that whatever a case finds comes from its
    // own change.
    EXPECT_TRUE(presentation_findings(deck().build().value()).empty());
    for (const Case& c : cases) {
        PresentationBuilder builder = deck();
        c.change(builder);
        const std::vector<Finding> findings = presentation_findings(builder.build().value());
        // ASSERT rather than EXPECT, because the lines below read findings[0].
        ASSERT_EQ(findings.size(), 1U) << c.what;
        EXPECT_EQ(findings[0].severity, c.severity) << c.what;
        EXPECT_EQ(findings[0].field, c.field) << c.what;
        // Compares just the beginning, since some messages go on with the file size or the
        // capacity.
        EXPECT_TRUE(findings[0].message().starts_with(c.message)) << c.what << ": " << findings[0].message();
    }
}

}  // namespace
}  // namespace tools
