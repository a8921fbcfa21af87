// Two documents, each with its own modified flag: the flag goes with its document through
// every exchange of the window records, loading or saving clears only the active document's,
// and the exit asks while either holds changes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/editing_session.h"
#include "support/record_name.h"

namespace wup {
namespace {

using test_support::EditingSession;
using test_support::name_of;
namespace keys = platform::keys;

const char* const new_2 = "c:\\new2";

// The record that holds the document of this name now: the active one or the one waiting.
const WindowRecord* record_named(const EditorState& state, std::string_view name) {
    if (name_of(state.active) == name) return &state.active;
    if (name_of(other_document(state)) == name) return &other_document(state);
    return nullptr;
}

// Alt+X, and Esc should the exit prompt come up: true when it came up.
bool exit_asks(EditingSession& s) {
    bool asked = false;
    s.machine.on_wait_key([&] { asked = asked || s.machine.text(11, 29, 20) == " CAUTION: SAVE FILE "; });
    s.press({keys::alt('x'), keys::escape});
    s.machine.on_wait_key({});
    EXPECT_EQ(asked, !s.exit_code().has_value());
    return asked;
}

TEST(TwoDocuments, each_modified_flag_goes_with_its_document_through_every_exchange) {
    EditingSession s;
    s.press(keys::alt('w'));
    s.type("x");  // ONE.TXT is changed, c:\new2 is not
    const EditorState& state = s.editor.state;
    struct Step {
        const char* behaviour;
        Keystroke key;
    };
    const Step steps[] = {
        {"Tab to the right window", keys::tab},
        {"Tab back", keys::tab},
        {"Alt+W off from the left window", keys::alt('w')},
        {"Alt+S", keys::alt('s')},
        {"Alt+S back", keys::alt('s')},
        {"Alt+W on", keys::alt('w')},
        {"Tab to the right window again", keys::tab},
        {"Alt+W off from the right window", keys::alt('w')},
        {"Alt+S with the left window's document waiting", keys::alt('s')},
        {"Alt+W on with the documents exchanged", keys::alt('w')},
        {"Tab into the changed document", keys::tab},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.behaviour);
        s.press(step.key);
        const WindowRecord* changed = record_named(state, "ONE.TXT");
        const WindowRecord* unchanged = record_named(state, new_2);
        ASSERT_NE(changed, nullptr);
        ASSERT_NE(unchanged, nullptr);
        EXPECT_TRUE(changed->modified);
        EXPECT_FALSE(unchanged->modified);
        EXPECT_TRUE(any_document_modified(state));
    }
}

TEST(TwoDocuments, the_exit_asks_while_either_document_holds_changes) {
    struct Case {
        const char* behaviour;
        std::vector<Keystroke> keys;  // after the first Alt+W; "x" is typed where X stands
        bool asks;
    };
    constexpr Keystroke x = 0x2D78;
    const Case cases[] = {
        {"no change", {keys::tab, keys::tab}, false},
        {"a change in the left window", {x}, true},
        {"a change in the right window, asked from the left", {keys::tab, x, keys::tab}, true},
        {"a change in the right window, asked from there", {keys::tab, x}, true},
        {"the changed document waiting after Alt+W from the left", {keys::tab, x, keys::tab, keys::alt('w')}, true},
        {"the changed document waiting after Alt+W from the right", {x, keys::tab, keys::alt('w')}, true},
        {"the changed document waiting after Alt+S", {x, keys::alt('w'), keys::alt('s')}, true},
        {"no change after every exchange", {keys::tab, keys::alt('w'), keys::alt('s'), keys::alt('w')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        EditingSession s;
        s.press(keys::alt('w'));
        for (Keystroke key : c.keys) s.press(key);
        EXPECT_EQ(exit_asks(s), c.asks);
        if (!c.asks) {
            EXPECT_EQ(s.exit_code(), 0);
        }
    }
}

// F1 with the name the field starts with.
void save_as_named(EditingSession& s) { s.press({keys::f(1), keys::enter}); }

TEST(TwoDocuments, saving_one_of_two_changed_documents_still_leaves_the_exit_asking) {
    EditingSession s;
    s.press(keys::alt('w'));
    s.type("left");
    s.press(keys::tab);
    s.type("right");

    save_as_named(s);  // c:\new2
    EXPECT_FALSE(s.editor.state.active.modified);
    EXPECT_TRUE(s.editor.state.windows.left_record.modified);
    EXPECT_TRUE(exit_asks(s));

    s.press(keys::tab);
    save_as_named(s);  // ONE.TXT
    EXPECT_FALSE(exit_asks(s));
    EXPECT_EQ(s.exit_code(), 0);
    // A c:\new2 that holds the saved document stays.
    EXPECT_TRUE(s.drive.holds("NEW2") || s.drive.holds("new2"));
}

TEST(TwoDocuments, loading_a_file_into_one_window_leaves_the_other_documents_changes_standing) {
    EditingSession s;
    s.drive.write("OTHER.TXT", "other\r\n");
    s.press(keys::alt('w'));
    s.type("left");
    s.press(keys::tab);
    s.type("right");

    s.machine.press(keys::f(8));
    s.machine.type("OTHER.TXT");
    s.press(keys::enter);
    const EditorState& state = s.editor.state;
    EXPECT_EQ(name_of(state.active), "OTHER.TXT");
    EXPECT_FALSE(state.active.modified);
    EXPECT_TRUE(state.windows.left_record.modified);
    EXPECT_TRUE(exit_asks(s));
}

TEST(TwoDocuments, an_empty_file_under_the_second_documents_name_is_removed_at_exit) {
    EditingSession s;
    s.drive.write("new2", "");
    s.press({keys::alt('w'), keys::tab, keys::alt('x')});
    EXPECT_EQ(s.exit_code(), 0);
    EXPECT_FALSE(s.drive.holds("new2"));
}

}  // namespace
}  // namespace wup
