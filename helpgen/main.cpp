// Builds the help file from its readable source:
//   wup_helpgen OUTPUT MENU TOPIC1 ... TOPIC7
// On a fault in the source it says where and writes nothing.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "help_source.h"

namespace {

namespace fs = std::filesystem;
using wup::helpgen::HelpSourceError;
using wup::helpgen::Source;

Source read_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HelpSourceError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return {path, text.str()};
}

// The file appears whole or not at all: a build stopped half-way leaves the old one.
void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    const fs::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) throw HelpSourceError(part.string() + ": cannot be written");
    }
    fs::rename(part, path);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() != 2 + wup::help_file::topics.size()) {
        std::cerr << "usage: wup_helpgen OUTPUT MENU TOPIC1 ... TOPIC" << wup::help_file::topics.size() << "\n";
        return 2;
    }
    try {
        const Source menu = read_source(arguments[1]);
        std::vector<Source> topics;
        for (std::size_t i = 2; i < arguments.size(); ++i) topics.push_back(read_source(arguments[i]));
        write_file(arguments[0], wup::helpgen::build_help_file(menu, topics));
    } catch (const HelpSourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    } catch (const fs::filesystem_error& error) {
        std::cerr << "wup_helpgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
