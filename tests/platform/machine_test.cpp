/*
 * Checks what a machine offers a program directly: tick waits, the flags register, the expanded
 * memory vector and the bytes behind a segment. Each test configures a setup, builds one or more
 * test machines from it and asks questions a DOS program would ask, such as which processor it
 * runs on or whether a manager's name can be found. The expected answers for expanded memory
 * change with the number of pages in the setup, where 0 means no manager.
 */
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/test/test_machine.h"
#include "test/scratch_directory.h"

namespace wup::platform {
namespace {

class MachineTest : public ::testing::Test {
protected:
    TestMachineSetup setup() const {
        TestMachineSetup s;
        s.drive_c_root = drive_c_.path();
        return s;
    }

    // The setups hold its path as drive C, so it belongs to the fixture and outlives the machines,
    // which are local to the tests.
    ScratchDirectory drive_c_{"machine"};
};

TEST_F(MachineTest, wait_ticks_ends_at_the_first_tick_more_than_count_past_start_in_16_bits) {
    struct Case {
        const char* what;
        std::uint32_t now;
        std::uint16_t start;
        std::uint16_t count;
        std::uint32_t ends_at;
    };
    // The wait ends once (ticks - start) taken modulo 65536 exceeds count. From 0xFFFA with count
    // 10 that needs 11 ticks, so 0x1FFFA becomes 0x20005. A start of 150 at tick 100 gives 65486,
    // far more than 20, so the wait ends at once.
    const Case cases[] = {
        {"started now", 100, 100, 20, 121},
        {"started earlier", 110, 100, 20, 121},
        {"exactly count ticks passed", 120, 100, 20, 121},
        {"already more than count passed", 125, 100, 20, 125},
        {"no ticks to wait", 100, 100, 0, 101},
        {"low 16 bits wrap during the wait", 0x1FFFA, 0xFFFA, 10, 0x20005},
        {"low 16 bits wrapped since the start", 0x10005, 0xFFF0, 30, 0x1000F},
        {"a start after now counts as long past", 100, 150, 20, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestMachine machine(setup());
        machine.advance_ticks(c.now);
        machine.wait_ticks(c.start, c.count);
        EXPECT_EQ(machine.ticks(), c.ends_at);
    }
}

// The start-up's test of the flags register: bits 12 to 15 stuck at 1 mean an 8086, bits
// 12 to 14 that cannot be set mean a 286.
ProcessorClass detected_processor(const Machine& machine) {
    // This has to be asked as well as the next question: bits that are stuck at 1 also read as set
    // after writing 0x7000, which would make an 8086 look like a 386.
    if ((machine.flags_after_writing(0x0000) & 0xF000) == 0xF000) return ProcessorClass::i8086;
    if ((machine.flags_after_writing(0x7000) & 0x7000) == 0) return ProcessorClass::i286;
    return ProcessorClass::i386;
}

TEST_F(MachineTest, the_flags_register_tells_the_three_processor_classes_apart) {
    for (ProcessorClass processor : {ProcessorClass::i8086, ProcessorClass::i286, ProcessorClass::i386}) {
        SCOPED_TRACE(static_cast<int>(processor));
        TestMachineSetup s = setup();
        s.processor = processor;
        TestMachine machine(s);
        EXPECT_EQ(detected_processor(machine), processor);
        // The low twelve bits read back as written.
        EXPECT_EQ(machine.flags_after_writing(0x0ABC) & 0x0FFF, 0x0ABC);
    }
}

std::string device_name_at_ems_vector(const Machine& machine) {
    // Only the segment of the vector is used. The name is read from offset 10 of that segment,
    // where a DOS device driver header keeps its eight-character name.
    const FarPointer vector = machine.interrupt_vector(Machine::ems_interrupt);
    std::string name;
    for (std::uint16_t offset = 10; offset < 18; ++offset) {
        name.push_back(static_cast<char>(machine.peek({vector.segment, offset})));
    }
    return name;
}

TEST_F(MachineTest, the_ems_vector_leads_to_the_manager_name_only_when_one_is_installed) {
    TestMachine with_manager(setup());
    EXPECT_EQ(device_name_at_ems_vector(with_manager), "EMMXXXX0");
    EXPECT_EQ(with_manager.interrupt_vector(Machine::ems_interrupt).segment, Machine::ems_driver_segment);
    // The bytes around the name are not part of it.
    EXPECT_EQ(with_manager.peek({Machine::ems_driver_segment, 9}), 0);
    EXPECT_EQ(with_manager.peek({Machine::ems_driver_segment, 18}), 0);

    // Differs in the last character alone, so a comparison of the whole name is needed to tell it
    // apart.
    with_manager.set_ems_device_name(std::array<std::uint8_t, 8>{'E', 'M', 'M', 'X', 'X', 'X', 'X', '1'});
    EXPECT_EQ(device_name_at_ems_vector(with_manager), "EMMXXXX1");
    with_manager.set_ems_device_name(std::nullopt);
    EXPECT_NE(device_name_at_ems_vector(with_manager), "EMMXXXX0");

    TestMachineSetup s = setup();
    s.ems_pages = 0;
    TestMachine without(s);
    EXPECT_NE(without.interrupt_vector(Machine::ems_interrupt).segment, Machine::ems_driver_segment);
    // Without a manager the eight bytes read are zeros, and the string still has length 8.
    EXPECT_EQ(device_name_at_ems_vector(without), std::string(8, '\0'));
}

TEST_F(MachineTest, memory_at_reaches_conventional_blocks_and_the_page_frame) {
    TestMachine machine(setup());
    // The size is in paragraphs of 16 bytes, so 4000 of them make exactly 64000 bytes.
    const std::uint16_t block = machine.conventional_memory().allocate(4000).value;
    std::span<std::uint8_t> text = machine.memory_at(block, 64000);
    ASSERT_EQ(text.size(), 64000u);
    text[63999] = 0x1A;
    EXPECT_EQ(machine.conventional_memory().block(block)[63999], 0x1A);

    // One byte more than the block holds gives an empty span, not a shortened one.
    EXPECT_TRUE(machine.memory_at(block, 64001).empty());
    EXPECT_TRUE(machine.memory_at(block + 1, 16).empty());  // not the start of a block

    std::span<std::uint8_t> frame = machine.memory_at(ExpandedMemory::frame_segment, 64000);
    ASSERT_EQ(frame.size(), 64000u);
    // The same address proves that this is a view of the manager's frame and not a copy.
    EXPECT_EQ(frame.data(), machine.ems().frame().data());
    EXPECT_TRUE(machine.memory_at(ExpandedMemory::frame_segment, ExpandedMemory::frame_bytes + 1).empty());

    TestMachineSetup s = setup();
    s.ems_pages = 0;
    TestMachine without_ems(s);
    // With no pages there is no frame, so even a single byte is refused.
    EXPECT_TRUE(without_ems.memory_at(ExpandedMemory::frame_segment, 1).empty());
}

}  // namespace
}  // namespace wup::platform
