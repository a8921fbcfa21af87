/*
 * Checks how the words of a host command line become the command tail of a DOS program.
 * build_command_tail() joins the words and asks a translating function for the DOS name of each
 * one that names a file. The first tests use a fixed table for that. The later ones use
 * dos_name_of_argument() on a real directory tree, where a file may also be refused with an
 * exception, and the last test puts both halves together.
 */
#include "platform/terminal/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/printer_device.h"
#include "support/temporary_drive.h"

namespace wup::platform {
namespace {

// The text of a tail, checked for its frame: the length byte and the CR after the text.
std::string tail_text(const std::array<std::uint8_t, 128>& tail) {
    // The longest tail tested has 126 bytes of text, which puts the CR at index 127, the last of
    // the array.
    const std::size_t length = tail[0];
    EXPECT_LE(length, command_tail_capacity);
    EXPECT_EQ(tail[1 + length], '\r');
    return std::string(tail.begin() + 1, tail.begin() + 1 + static_cast<std::ptrdiff_t>(length));
}

struct TailCase {
    // The label becomes part of the test's name, so it is made of letters, digits and underscores
    // only.
    const char* label;
    std::vector<std::string> arguments;
    std::string expected;
};

// Stands for the host files: these words name existing files under these DOS names.
const std::map<std::string, std::string> host_files = {
    {"/etc/hosts", "\\ETC\\HOSTS"},
    {"my notes.txt", "MYNOTE~1.TXT"},
    {"-h", "-H"},
};

std::optional<std::string> translate(const std::string& argument) {
    const auto found = host_files.find(argument);
    // No value means that the word names no file and goes into the tail as it stands.
    if (found == host_files.end()) return std::nullopt;
    return found->second;
}

class CommandTailTable : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTable, tail_is_a_blank_and_the_words_joined_by_blanks) {
    EXPECT_EQ(tail_text(build_command_tail(GetParam().arguments, translate)), GetParam().expected);
}

// Every word is preceded by one blank, even an empty one, which is why "" followed by a name
// leaves two. The help words are handled before the translation, so "-h" gives "/?" although the
// table holds a file of that name. A long tail is cut at 126 bytes, in the middle of a word if
// need be: 1 + 100 + 1 + 24 = 126.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTailTable,
    ::testing::Values(
        TailCase{"none", {}, ""},
        TailCase{"plain_words", {"file.txt", "/p66", "/cl"}, " file.txt /p66 /cl"},
        TailCase{"file_from_the_root", {"/etc/hosts"}, " \\ETC\\HOSTS"},
        TailCase{"name_with_a_space", {"my notes.txt", "/cl"}, " MYNOTE~1.TXT /cl"},
        TailCase{"long_help", {"--help"}, " /?"},
        TailCase{"short_help_wins_over_a_file_of_that_name", {"-h"}, " /?"},
        TailCase{"empty_word_leaves_two_blanks", {"", "file.txt"}, "  file.txt"},
        TailCase{"odd_bytes_pass_unchanged", {"caf\xc3\xa9", "a\tb", "\x01\xff"}, " caf\xc3\xa9 a\tb \x01\xff"},
        TailCase{"exactly_126_bytes", {std::string(125, 'x')}, " " + std::string(125, 'x')},
        TailCase{"cut_after_126_bytes", {std::string(100, 'a'), std::string(100, 'b')},
                 " " + std::string(100, 'a') + " " + std::string(24, 'b')},
        TailCase{"many_words_cut", std::vector<std::string>(200, "ab"), [] {
                     std::string text;
                     // A blank and two letters are 3 bytes, so 42 of the 200 words fill the 126
                     // bytes exactly.
                     for (int i = 0; i < 42; ++i) text += " ab";
                     return text;
                 }()}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return std::string(info.param.label); });

TEST(CommandTail, bytes_after_the_cr_are_zero) {
    const auto tail = build_command_tail({"ab"}, translate);
    // The length is at index 0, the text " ab" at 1 to 3 and the CR at 4, so the zeros begin at 5.
    for (std::size_t i = 5; i < tail.size(); ++i) EXPECT_EQ(tail[i], 0) << i;
}

namespace fs = std::filesystem;

// The file system has to be given a printer, but these tests print nothing, so this one reports an
// error and refuses every call.
class NoPrinter final : public PrinterDevice {
public:
    std::uint8_t status() override { return printer_status::error; }
    bool open() override { return false; }
    bool write(std::span<const std::uint8_t>) override { return false; }
    bool close() override { return false; }
};

// Drive C: is a temporary directory; the program runs in its folder DOCS.
class ArgumentNames : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = base_ / "drive";
        fs::create_directories(root_ / "docs" / "sub");
        fs::create_directories(root_ / "other");
        // A sibling of the drive's root and not a folder below it, so its files can't be reached
        // from drive C:.
        fs::create_directories(base_ / "outside");
        for (const fs::path& file : {root_ / "docs" / "notes.txt", root_ / "docs" / "my notes.txt",
                                     root_ / "other" / "far.txt", base_ / "outside" / "away.txt"}) {
            std::ofstream(file) << "x";
        }
        // Made only after the folders exist, with DOCS as its current directory.
        dos_ = std::make_unique<DosFileSystem>(root_, root_ / "docs", printer_);
    }

    std::optional<std::string> name(const std::string& argument) const {
        // The working directory is the same one the file system was made with, since a relative
        // name is right only for that folder.
        return dos_name_of_argument(argument, root_ / "docs", *dos_);
    }

    test_support::TemporaryDrive drive_{"arguments"};
    const fs::path& base_ = drive_.path();
    fs::path root_;
    // Declared before dos_ and therefore destroyed after it, so the file system never outlives the
    // printer it was given.
    NoPrinter printer_;
    std::unique_ptr<DosFileSystem> dos_;
};

TEST_F(ArgumentNames, existing_files_are_named_relative_below_the_working_directory_else_from_the_root) {
    EXPECT_EQ(name("notes.txt"), "NOTES.TXT");
    EXPECT_EQ(name((root_ / "docs" / "notes.txt").string()), "NOTES.TXT");
    EXPECT_EQ(name("sub"), "SUB");
    EXPECT_EQ(name((root_ / "other" / "far.txt").string()), "\\OTHER\\FAR.TXT");
    // The way through ".." would take 16 characters, the name from the root takes 14.
    EXPECT_EQ(name("../other/far.txt"), "\\OTHER\\FAR.TXT");
    // A DOS name can't hold the blank, so the file goes by its short 8.3 name.
    EXPECT_EQ(name("my notes.txt"), "MYNOTE~1.TXT");
}

TEST_F(ArgumentNames, a_name_is_written_in_its_shortest_form_and_one_too_long_for_the_editor_is_refused) {
    // Deep enough for ".." to pay off: from the folder "here", "..\\THERE\\FILE.TXT" has 17
    // characters where the name from the root would have 37.
    const fs::path deep = root_ / "projects" / "wup" / "src" / "core";
    fs::create_directories(deep / "here");
    fs::create_directories(deep / "there");
    std::ofstream(deep / "there" / "file.txt") << "x";
    const fs::path six_deep = root_ / "aaaaaaaa" / "bbbbbbbb" / "cccccccc" / "dddddddd" / "eeeeeeee" / "ffffffff";
    fs::create_directories(six_deep);
    std::ofstream(six_deep / "file.txt") << "x";
    // A second file system on the same root, since the shortest form depends on the folder the
    // program runs in.
    const DosFileSystem from_here(root_, deep / "here", printer_);
    const auto named_from_here = [&](const fs::path& path) {
        return dos_name_of_argument(path.string(), deep / "here", from_here);
    };

    // Through ".." when that is shorter than from the root; from the root when that is.
    EXPECT_EQ(named_from_here(deep / "there" / "file.txt"), "..\\THERE\\FILE.TXT");
    // Going up would take five steps of "..\\" first, 28 characters against 14.
    EXPECT_EQ(named_from_here(root_ / "other" / "far.txt"), "\\OTHER\\FAR.TXT");
    EXPECT_EQ(named_from_here(deep), "..");
    // Six folders of eight letters take 54 bytes before the file's own name.
    EXPECT_THROW(named_from_here(six_deep / "file.txt"), PathTooLong);
    // The folder DOCS is no better a starting point, as every way to the file still passes through
    // all six long folders.
    EXPECT_THROW(name((six_deep / "file.txt").string()), PathTooLong);
    const DosFileSystem from_inside(root_, six_deep, printer_);
    // The length of the written name counts, not the depth of the file: from inside the same
    // folder it is just FILE.TXT.
    EXPECT_EQ(dos_name_of_argument("file.txt", six_deep, from_inside), "FILE.TXT");
}

TEST_F(ArgumentNames, other_words_have_no_dos_name) {
    EXPECT_EQ(name("missing.txt"), std::nullopt);
    // Starts with a slash like a host path, but no such file exists, so it remains an option for
    // the editor.
    EXPECT_EQ(name("/p66"), std::nullopt);
    EXPECT_EQ(name(""), std::nullopt);
    // Already a DOS path. It is not looked up as a host file and so is passed on unchanged.
    EXPECT_EQ(name("C:\\DOCS\\NOTES.TXT"), std::nullopt);
}

// Passed as they are, these words would have the editor take another file than the one named:
// the drive's own NOTES.TXT in C:'s root, or nothing at all for a path that reads as an option.
TEST_F(ArgumentNames, a_file_the_editor_cannot_reach_where_the_user_named_it_is_refused) {
    // The same name exists on the drive and outside it, so taking the wrong file would show as a
    // name being returned where a refusal is expected.
    std::ofstream(root_ / "notes.txt") << "the drive's copy";
    std::ofstream(base_ / "outside" / "notes.txt") << "the user's";
    const fs::path outside = base_ / "outside";
    // The working directory lies outside the drive, so a relative word typed there can't be found
    // from C:.
    const DosFileSystem from_outside(root_, outside, printer_);
    const auto named_from_outside = [&](const std::string& argument) {
        return dos_name_of_argument(argument, outside, from_outside);
    };
    // Turns the outcome into text that can be compared. Only NotOnDrive is caught, so another
    // exception makes the test fail instead of passing for a refusal.
    const auto refusal = [](const auto& attempt) {
        try {
            attempt();
        } catch (const NotOnDrive& refused) {
            return std::string(refused.what());
        }
        return std::string("not refused");
    };
    const std::string drive = " not on drive C: (WUP_DRIVE_C=" + root_.string() + "): ";

    // The message tells the two cases apart: "the file is" when the named file exists outside the
    // drive, "the working directory is" when nothing of that name exists there.
    EXPECT_EQ(refusal([&] { named_from_outside("notes.txt"); }), "the file is" + drive + "notes.txt");
    EXPECT_EQ(refusal([&] { name((outside / "away.txt").string()); }),
              "the file is" + drive + (outside / "away.txt").string());
    // Nothing of that name where the user is: the root's file of that name must not stand in.
    EXPECT_EQ(refusal([&] { named_from_outside("away2.txt"); }), "the working directory is" + drive + "away2.txt");
    // Options, DOS paths and files on the drive are taken as ever.
    EXPECT_EQ(named_from_outside("/p66"), std::nullopt);
    EXPECT_EQ(named_from_outside("C:\\NOTES.TXT"), std::nullopt);
    // Run from outside, a file on the drive is named relative to the root, without a leading
    // backslash.
    EXPECT_EQ(named_from_outside((root_ / "notes.txt").string()), "NOTES.TXT");
    EXPECT_EQ(named_from_outside((root_ / "docs" / "notes.txt").string()), "DOCS\\NOTES.TXT");
}

TEST_F(ArgumentNames, tail_carries_a_name_with_blanks_as_one_word) {
    // Left as it was, the blank in the name would split it into two words when the tail is read.
    const auto tail = build_command_tail({"my notes.txt", "/cl"}, [&](const std::string& a) { return name(a); });
    EXPECT_EQ(tail_text(tail), " MYNOTE~1.TXT /cl");
}

}  // namespace
}  // namespace wup::platform
