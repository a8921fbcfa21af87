// The line index built from any file, then edited by the six editing primitives with
// arguments of the fuzzer's choosing. After every call the index must agree with the text,
// and the document must be what the primitive promises: its lines changed as it says when it
// did its work, nothing changed when it did not, "no room" only for a result that would not
// fit the store or the index, and "refused" only for arguments that do not fit the current
// line. Where assertions are checked (as in every fuzz build) such arguments stop the program,
// so they are not passed at all: a primitive that takes arguments that fit for ones that do
// not then fails its assertion.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "document/document_memory.h"
#include "document/editing_primitives.h"
#include "document/line_index.h"
#include "fuzz_check.h"
#include "platform/assertion.h"
#include "platform/text_bytes.h"
#include "support/editor_on_test_machine.h"

namespace wup::fuzz {
namespace {

// The document as the primitives should leave it: its bytes and the length of each line.
struct Document {
    std::string bytes;
    std::vector<std::uint32_t> lengths;

    std::uint32_t line_count() const { return static_cast<std::uint32_t>(lengths.size()); }
    std::uint32_t byte_count() const { return static_cast<std::uint32_t>(bytes.size()); }
    std::uint32_t start_of(std::uint32_t line) const {
        std::uint32_t start = 0;
        for (std::uint32_t i = 0; i < line && i < line_count(); ++i) start += lengths[i];
        return start;
    }
};

// What a primitive does to the document: bytes replaced at one place, and the lengths of
// the lines there.
struct Change {
    std::uint32_t at = 0;
    std::uint32_t removed = 0;
    std::string inserted;
    std::uint32_t first_line = 0;
    std::uint32_t lines_removed = 0;
    std::vector<std::uint32_t> lengths;

    void apply(Document& document) const {
        document.bytes.replace(at, removed, inserted);
        const auto first = document.lengths.begin() + first_line;
        document.lengths.insert(document.lengths.erase(first, first + lines_removed), lengths.begin(), lengths.end());
    }
};

constexpr std::uint32_t longest_line = 0xFFFF;
constexpr std::uint32_t most_lines = 0xFFFF;
constexpr char carriage_return = '\r';
constexpr char line_feed = '\n';

// Bytes of a line's terminator: a final CR is a lone CR, else CR LF.
std::uint32_t terminator_of(std::string_view line) {
    if (!line.empty() && line.back() == carriage_return) return 1;
    if (line.size() >= 2 && line.ends_with("\r\n")) return 2;
    return 0;
}

Document document_of(Editor& editor) {
    const WindowRecord& record = editor.state.active;
    const std::span<const std::uint8_t> text = document_text(editor.machine, record);
    Document document;
    document.bytes.assign(text.begin(), text.begin() + std::min<std::size_t>(record.byte_count, text.size()));
    for (std::size_t i = 0; i < record.line_count; ++i) document.lengths.push_back(record.index[i].length);
    return document;
}

void require_document(Editor& editor, const Document& expected, const std::string& after) {
    const WindowRecord& record = editor.state.active;
    const std::span<const std::uint8_t> text = document_text(editor.machine, record);
    const auto fault = check_invariants(text, record);
    require(!fault, after + ": " + fault.value_or(""));
    const std::string_view bytes = platform::as_text(text.first(std::min<std::size_t>(record.byte_count, text.size())));
    require(bytes == expected.bytes, after + ": the text is not what it should be");
    require(record.line_count == expected.line_count(), after + ": the line count is not what it should be");
    for (std::uint32_t i = 0; i < record.line_count; ++i) {
        require(record.index[i].length == expected.lengths[i],
                after + ": line " + std::to_string(i) + " is not what it should be");
    }
}

// Lines as loading a file makes them: every CR ends a line and takes an LF after it along,
// except a CR that is the file's last byte; the last line ends in the CR LF appended.
void require_loaded_lines(const Document& document, const std::string& file) {
    require(document.bytes == file + "\r\n", "the document does not hold the file and CR LF");
    std::string_view bytes = document.bytes;
    std::uint32_t previous_terminator = 0;
    for (std::uint32_t i = 0; i < document.line_count(); ++i) {
        const std::string_view line = bytes.substr(0, document.lengths[i]);
        bytes.remove_prefix(line.size());
        const std::size_t text_end = line.size() - terminator_of(line);
        const std::size_t cr = line.find(carriage_return);
        const bool final_cr = i + 1 == document.line_count() && !file.empty() && file.back() == carriage_return;
        require(cr == text_end || (final_cr && cr + 1 == text_end), "a CR inside line " + std::to_string(i));
        require(previous_terminator != 1 || line.front() != line_feed,
                "an LF left behind a lone CR at line " + std::to_string(i));
        previous_terminator = terminator_of(line);
    }
}

enum class Primitive { insert_character, delete_character, pad_and_insert, split_line, join_lines, delete_line };

const char* name_of(Primitive primitive) {
    switch (primitive) {
    case Primitive::insert_character: return "insert_character";
    case Primitive::delete_character: return "delete_character";
    case Primitive::pad_and_insert: return "pad_and_insert";
    case Primitive::split_line: return "split_line";
    case Primitive::join_lines: return "join_lines";
    case Primitive::delete_line: return "delete_line";
    }
    return "";
}

struct Call {
    Primitive primitive;
    std::uint32_t current_line;
    std::uint32_t offset;
    std::uint32_t tail;
    std::uint16_t column;
    std::uint16_t count;
    std::uint8_t character;
    std::uint16_t left_margin;
};

// Arguments that mostly fit the current line, as the editing operations give them, and
// now and then anything at all.
Call choose_call(FuzzedDataProvider& input, const Document& document) {
    Call call{};
    call.primitive = static_cast<Primitive>(input.ConsumeIntegralInRange(0, 5));
    const std::uint32_t line_count = document.line_count();
    call.current_line = input.ConsumeProbability<float>() < 0.05f
                            ? input.ConsumeIntegral<std::uint16_t>()
                            : input.ConsumeIntegralInRange<std::uint32_t>(0, line_count - 1);
    const bool on_a_line = call.current_line < line_count;
    const std::uint32_t start = document.start_of(call.current_line);
    const std::uint32_t length = on_a_line ? document.lengths[call.current_line] : 0;
    const std::uint32_t text_end =
        start + length - (on_a_line ? terminator_of(std::string_view(document.bytes).substr(start, length)) : 0);
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0: call.offset = start + input.ConsumeIntegralInRange<std::uint32_t>(0, length); break;
    case 1: call.offset = text_end; break;
    case 2: call.offset = start; break;
    case 3: call.offset = input.ConsumeIntegralInRange<std::uint32_t>(0, document.byte_count() + 2); break;
    default: call.offset = start + input.ConsumeIntegralInRange<std::uint32_t>(0, text_end - start); break;
    }
    call.tail = document.byte_count() - call.offset;
    if (input.ConsumeProbability<float>() < 0.05f) call.tail = input.ConsumeIntegral<std::uint32_t>();
    call.column = static_cast<std::uint16_t>(call.offset - start);
    if (input.ConsumeProbability<float>() < 0.05f) call.column = input.ConsumeIntegral<std::uint16_t>();
    call.count = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint16_t>(0, 80)
                                     : input.ConsumeIntegral<std::uint16_t>();
    call.character = input.ConsumeIntegral<std::uint8_t>();
    // F3 and F4 keep the left margin from 1 to 44, inside the single window; 0 is the margin a
    // split refuses.
    call.left_margin = input.ConsumeIntegralInRange<std::uint16_t>(0, 44);
    return call;
}

const char* name_of(EditResult result) {
    switch (result) {
    case EditResult::done: return "done";
    case EditResult::no_room: return "no room";
    case EditResult::refused: return "refused";
    }
    return "";
}

// What `call` must do to the document: the result, and the change when it is done.
struct Expected {
    EditResult result = EditResult::refused;
    Change change;
};

Expected expected_change(const Call& call, const Document& before) {
    const Expected refused{EditResult::refused, {}};
    const Expected no_room{EditResult::no_room, {}};
    const auto done = [](const Change& change) { return Expected{EditResult::done, change}; };
    const std::uint32_t line_count = before.line_count();
    const std::uint32_t byte_count = before.byte_count();
    const std::uint32_t current = call.current_line;
    if (current >= line_count || call.offset > byte_count || call.tail != byte_count - call.offset) return refused;
    const std::uint32_t start = before.start_of(current);
    const std::uint32_t length = before.lengths[current];
    const std::string_view line = std::string_view(before.bytes).substr(start, length);
    const std::uint32_t terminator = terminator_of(line);
    const std::uint32_t text_end = start + length - terminator;
    if (call.offset < start) return refused;
    const std::uint32_t column = call.offset - start;
    const auto fits = [&](std::uint32_t growth) { return byte_count + growth <= document_store_bytes; };
    const auto character = static_cast<char>(call.character);

    Change change{.at = call.offset, .first_line = current, .lines_removed = 1};
    switch (call.primitive) {
    case Primitive::insert_character:
        if (call.offset > text_end) return refused;
        if (!fits(1) || length + 1 > longest_line) return no_room;
        change.inserted = std::string(1, character);
        change.lengths = {length + 1};
        return done(change);
    case Primitive::delete_character:
        if (call.offset >= text_end) return refused;
        change.removed = 1;
        change.lengths = {length - 1};
        return done(change);
    case Primitive::pad_and_insert:
        if (call.offset != text_end || call.count == 0) return refused;
        if (!fits(call.count) || length + call.count > longest_line) return no_room;
        change.inserted = std::string(call.count - 1u, ' ') + character;
        change.lengths = {length + call.count};
        return done(change);
    case Primitive::split_line: {
        // The line ends in CR LF at the split; the rest follows the left margin's indent.
        if (call.offset > text_end || call.column != column || call.left_margin == 0) return refused;
        const std::uint32_t rest = length - column + call.left_margin - 1u;
        if (!fits(call.left_margin + 1u) || rest > longest_line || line_count + 1 > most_lines) return no_room;
        change.inserted = "\r\n" + std::string(call.left_margin - 1u, ' ');
        change.lengths = {column + 2, rest};
        return done(change);
    }
    case Primitive::join_lines: {
        // Only the terminator goes, whichever kind it is.
        if (call.offset != text_end || current + 1 >= line_count) return refused;
        const std::uint32_t joined = length - terminator + before.lengths[current + 1];
        if (joined > longest_line) return no_room;
        change.removed = terminator;
        change.lines_removed = 2;
        change.lengths = {joined};
        return done(change);
    }
    case Primitive::delete_line:
        if (call.offset != start || current + 1 >= line_count) return refused;
        change.removed = length;
        return done(change);
    }
    return refused;
}

EditResult run(Editor& editor, const Call& call) {
    editor.state.active.current_line = static_cast<std::uint16_t>(call.current_line);
    const DocumentView document = document_view(editor.machine, editor.state.active);
    switch (call.primitive) {
    case Primitive::insert_character: return insert_character(document, call.offset, call.tail, call.character);
    case Primitive::delete_character: return delete_character(document, call.offset, call.tail);
    case Primitive::pad_and_insert: return pad_and_insert(document, call.offset, call.tail, call.count, call.character);
    case Primitive::split_line: return split_line(document, call.offset, call.column, call.tail, call.left_margin);
    case Primitive::join_lines: return join_lines(document, call.offset, call.tail);
    case Primitive::delete_line: return delete_line(document, call.offset, call.tail);
    }
    return EditResult::refused;
}

std::string describe(const Call& call) {
    return std::string(name_of(call.primitive)) + " on line " + std::to_string(call.current_line) + " at " +
           std::to_string(call.offset) + ", tail " + std::to_string(call.tail) + ", column " +
           std::to_string(call.column) + ", count " + std::to_string(call.count) + ", margin " +
           std::to_string(call.left_margin);
}

}  // namespace
}  // namespace wup::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wup;
    using namespace wup::fuzz;
    FuzzedDataProvider input(data, size);
    // The file: a pattern from the input repeated up to a size of the input's choosing, so a
    // short input can stand for a file of any size up to the store's.
    const auto largest = input.ConsumeIntegralInRange(0, 7) == 0 ? document_store_bytes - 2 : 300;
    const auto file_size = input.ConsumeIntegralInRange<std::uint32_t>(0, static_cast<std::uint32_t>(largest));
    std::string pattern = input.ConsumeRandomLengthString(256);
    if (pattern.empty()) pattern = "\r";
    std::string file;
    while (file.size() < file_size) file += pattern;
    file.resize(file_size);

    test_support::EditorOnTestMachine t{test_support::MachineSize{.ems_pages = 0, .conventional_kilobytes = 128}};
    Editor& editor = t.editor;
    WindowRecord& record = editor.state.active;
    const auto block = t.machine.conventional_memory().allocate(document_store_paragraphs);
    require(block.ok(), "no room for the store");
    record.text_segment = block.value;
    record.index = editor.state.first_index.data();
    const std::span<std::uint8_t> text = document_text(editor.machine, record);
    std::copy(file.begin(), file.end(), text.begin());

    if (file_size > max_loaded_bytes) {
        bool refused = false;
        try {
            build_index_from_text(text, file_size, record);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        require(refused, "a file of " + std::to_string(file_size) + " bytes was indexed");
        return 0;
    }
    build_index_from_text(text, file_size, record);
    const auto fault = check_invariants(text, record);
    require(!fault, "after loading: " + fault.value_or(""));
    Document document = document_of(editor);
    require_loaded_lines(document, file);

    constexpr int most_calls = 256;
    for (int calls = 0; calls < most_calls && input.remaining_bytes() > 0; ++calls) {
        const Call call = choose_call(input, document);
        const Expected expected = expected_change(call, document);
        if (platform::assertions_active && expected.result == EditResult::refused) continue;
        const EditResult result = run(editor, call);
        const std::string what = describe(call);
        require(result == expected.result,
                what + ": " + name_of(result) + ", but should be " + name_of(expected.result));
        if (result == EditResult::done) expected.change.apply(document);
        require_document(editor, document, what);
    }
    return 0;
}
