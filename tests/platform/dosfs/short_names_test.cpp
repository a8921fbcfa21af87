/*
 * Fixes how the host names of one directory are turned into DOS 8.3 names: valid names are kept in
 * upper case, the rest get an alias with a number. The host names go in as one sorted list,
 * because a name's alias depends on its neighbours and on their order. The last test uses a
 * crowded list to check that the results stay valid and distinct.
 */
#include "platform/dosfs/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/dosfs/dos_names.h"

namespace wup::platform::dosfs {
namespace {

// The short name of every host name in one directory.
std::map<std::string, std::string> named(std::vector<std::string> host_names) {
    // The result is matched to the names by position, so the same sorted vector must serve for
    // both.
    std::sort(host_names.begin(), host_names.end());
    const std::vector<std::string> short_names = short_names_for(host_names);
    std::map<std::string, std::string> result;
    for (std::size_t i = 0; i < host_names.size(); ++i) result[host_names[i]] = short_names[i];
    return result;
}

TEST(DosShortNames, long_and_odd_host_names_get_aliases_built_of_dos_name_characters) {
    // Spaces and leading dots are dropped, other unusable characters become an underscore, and
    // stem and extension are cut to six and three. The two bytes of the UTF-8 letter give one
    // underscore, two invalid bytes give two.
    const std::pair<const char*, const char*> cases[] = {
        {"my notes.txt", "MYNOTE~1.TXT"},
        {"a b.txt", "AB~1.TXT"},
        {"longfilename.text", "LONGFI~1.TEX"},
        {".bashrc", "BASHRC~1"},
        {".config.json", "CONFIG~1.JSO"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},
        {"a+b[1].c", "A_B_1_~1.C"},
        {"caf\xc3\xa9.txt", "CAF_~1.TXT"},
        {"\xff\xfe.txt", "__~1.TXT"},  // bytes that are not UTF-8
        {"name.", "NAME~1"},
        {" .txt", "~1.TXT"},
        {"...", "~1"},
    };
    for (const auto& [host_name, expected] : cases) {
        EXPECT_EQ(named({host_name})[host_name], expected) << host_name;
    }
}

TEST(DosShortNames, valid_names_claim_their_names_before_aliases_are_numbered) {
    // Numbers are counted for each stem: MYNOTE~1 is taken, so the next is ~2, while MYNOVE starts
    // at ~1.
    const auto names = named({"my notes.txt", "MYNOTE~1.TXT", "my novel.txt", "readme"});
    EXPECT_EQ(names.at("MYNOTE~1.TXT"), "MYNOTE~1.TXT");
    EXPECT_EQ(names.at("my notes.txt"), "MYNOTE~2.TXT");
    EXPECT_EQ(names.at("my novel.txt"), "MYNOVE~1.TXT");
    EXPECT_EQ(names.at("readme"), "README");
}

TEST(DosShortNames, of_two_names_differing_in_case_the_first_in_sorted_order_keeps_the_name) {
    // Capitals sort before small letters, hence the order README.TXT, ReadMe.txt, readme.txt.
    const auto names = named({"readme.txt", "README.TXT", "ReadMe.txt"});
    EXPECT_EQ(names.at("README.TXT"), "README.TXT");
    EXPECT_EQ(names.at("ReadMe.txt"), "README~1.TXT");
    EXPECT_EQ(names.at("readme.txt"), "README~2.TXT");
}

TEST(DosShortNames, aliases_of_one_stem_are_numbered_in_host_name_order_and_shorten_the_stem) {
    std::vector<std::string> host_names;
    // Starting at 100 keeps all numbers at three digits, so sorted order is also numeric order.
    // The tenth file needs ~10, which leaves five characters for the stem.
    for (int i = 0; i < 12; ++i) host_names.push_back("photograph " + std::to_string(100 + i) + ".jpeg");
    const auto names = named(host_names);
    EXPECT_EQ(names.at("photograph 100.jpeg"), "PHOTOG~1.JPE");
    EXPECT_EQ(names.at("photograph 108.jpeg"), "PHOTOG~9.JPE");
    EXPECT_EQ(names.at("photograph 109.jpeg"), "PHOTO~10.JPE");
    EXPECT_EQ(names.at("photograph 111.jpeg"), "PHOTO~12.JPE");
}

TEST(DosShortNames, every_name_in_a_crowded_directory_is_unique_and_valid) {
    std::vector<std::string> host_names;
    for (int i = 0; i < 3000; ++i) {
        host_names.push_back("report " + std::to_string(i) + ".txt");
        // The remainder gives only 40 different names, each 75 times; even these repeats must get
        // distinct short names.
        host_names.push_back("REPORT~" + std::to_string(i % 40) + ".TXT");
        host_names.push_back("Report " + std::to_string(i) + ".txt");
    }
    std::sort(host_names.begin(), host_names.end());
    const std::vector<std::string> short_names = short_names_for(host_names);
    ASSERT_EQ(short_names.size(), host_names.size());
    std::set<std::string> seen;
    for (const std::string& name : short_names) {
        // A valid short name comes back from as_short_name unchanged.
        EXPECT_EQ(as_short_name(name), std::optional<std::string>(name)) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " given twice";
    }
}

}  // namespace
}  // namespace wup::platform::dosfs
