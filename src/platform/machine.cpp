/*
 * Implements the parts of the machine that are the same whichever derived class supplies the
 * keyboard, clock and console. The constructor builds the DOS file system, memory pools and
 * processor class from one setup, and the other methods answer from that state. Timed waits work
 * out a target tick here and leave the blocking to the derived class's sleep_until_tick. Unsaved
 * documents are reached through a callback, so nothing here holds their text between calls.
 */
#include "platform/machine.h"

#include "platform/text_bytes.h"

namespace wup::platform {

namespace {
constexpr std::array<std::uint8_t, 8> ems_device_name{'E', 'M', 'M', 'X', 'X', 'X', 'X', '0'};
constexpr std::uint16_t device_name_offset = 10;
}  // namespace

// `printer` must not be null: the file system gets a reference to it. printer_ is declared before
// dos_, so it is built first and destroyed last.
Machine::Machine(const MachineSetup& setup, std::unique_ptr<PrinterDevice> printer)
    : printer_(std::move(printer)),
      dos_(std::make_unique<DosFileSystem>(setup.drive_c_root, setup.working_directory, *printer_)),
      conventional_(setup.conventional_kilobytes),
      ems_(setup.ems_pages),
      processor_(setup.processor),
      working_directory_(setup.working_directory) {
    dos_->set_state_directory(setup.state_directory);
    if (ems_.installed()) ems_device_name_ = ems_device_name;
}

void Machine::wait_ticks(std::uint16_t start, std::uint16_t count) {
    // The wait ends at the first tick whose low 16 bits lie more than `count` past `start`.
    const std::uint32_t now = ticks();
    // The 16-bit subtraction survives a wrap of the low word: start FFFEh and now 10003h give 5.
    const auto elapsed = static_cast<std::uint16_t>(static_cast<std::uint16_t>(now) - start);
    if (elapsed > count) {
        sleep_until_tick(now);
        return;
    }
    // With count 5 and elapsed 2 the target is now + 4, where elapsed is 6, the first value above
    // 5. The sum is 32-bit, so a count of FFFFh does not wrap to 0.
    sleep_until_tick(now + (static_cast<std::uint32_t>(count) + 1 - elapsed));
}

FarPointer Machine::interrupt_vector(std::uint8_t number) const {
    // A program finds the manager by taking this vector's segment and reading the name there
    // through peek, so both depend on ems_device_name_.
    if (number == ems_interrupt && ems_device_name_) return {ems_driver_segment, 0x0100};
    return {0xF000, 0xFF53};  // the BIOS's dummy IRET handler
}

std::uint8_t Machine::peek(FarPointer address) const {
    if (address.segment == ems_driver_segment && ems_device_name_ && address.offset >= device_name_offset &&
        address.offset < device_name_offset + ems_device_name_->size()) {
        return (*ems_device_name_)[address.offset - device_name_offset];
    }
    return 0;
}

std::span<std::uint8_t> Machine::memory_at(std::uint16_t segment, std::size_t length) {
    if (segment == ExpandedMemory::frame_segment && ems_.installed()) {
        if (length > ExpandedMemory::frame_bytes) return {};
        return ems_.frame().first(length);
    }
    std::span<std::uint8_t> block = conventional_.block(segment);
    // A segment that starts no block in use gives an empty span, so a nonzero length is refused
    // here.
    if (length > block.size()) return {};
    return block.first(length);
}

void Machine::console_write(std::string_view text) {
    console_write(as_bytes(text));
}

void Machine::console_char(std::uint8_t character) { console_write(std::span<const std::uint8_t>(&character, 1)); }

std::string_view host_end_cause(const HostEnded& ended) { return session_end_cause(ended.signal); }

std::optional<std::filesystem::path> Machine::write_emergency_copy(const EmergencyCopy& copy) {
    for (const std::filesystem::path& place : emergency_copy_places(*dos_, working_directory_, copy)) {
        CopyName name(place);
        // The first place that accepts the copy ends the search; the path comes from `name` as it
        // stands after the write.
        if (write_exclusive_copy(name, copy.bytes)) return std::filesystem::path(name.c_str());
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> Machine::emergency_copies_of(std::string_view dos_name) const {
    if (dos_name.empty()) return {};
    const auto host = dos_->host_path(dos_name);
    if (!host) return {};
    return copies_left_of(*host, dos_->state_directory());
}

std::vector<EmergencyCopy> Machine::unsaved_work() const {
    std::vector<EmergencyCopy> copies;
    look_at_unsaved_work([&copies](const HeldDocument& document) { copies.push_back(copy_of(document)); });
    return copies;
}

void Machine::look_at_unsaved_work(const HeldDocumentSeen& seen) const {
    if (unsaved_work_) unsaved_work_(seen);
}

// Writing 7000h reads back as F000h on the 8086, 0000h on the 286 and 7000h on the 386.
std::uint16_t Machine::flags_after_writing(std::uint16_t value) const {
    // Real-mode behaviour of bits 12 to 15 of the flags register.
    switch (processor_) {
        case ProcessorClass::i8086: return static_cast<std::uint16_t>(value | 0xF000);
        case ProcessorClass::i286: return static_cast<std::uint16_t>(value & 0x0FFF);
        case ProcessorClass::i386: return static_cast<std::uint16_t>(value & 0x7FFF);
    }
    return value;
}

}  // namespace wup::platform
