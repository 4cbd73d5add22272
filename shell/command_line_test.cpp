#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calculate_results.h"
#include "files/case_file.h"
#include "output/results_graph.h"
#include "platform/console.h"
#include "platform/renderer.h"
#include "tests/harness/screen_dump.h"
#include "tests/harness/scripted_keys.h"
#include "tests/harness/worked_example.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a command in a directory of its own, as a script would.
class CommandLineTest : public ::testing::Test {
protected:
    fs::path dir_;
    fs::path previous_;

    void SetUp() override {
        char pattern[] = "/tmp/meridun-commands-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    static void write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }

    static Outcome run(const std::vector<const char*>& words) {
        std::vector<char*> argv{const_cast<char*>("meridun")};
        for (const char* w : words) argv.push_back(const_cast<char*>(w));
        argv.push_back(nullptr);
        Outcome outcome;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        outcome.status = meridun::runCommandLine(static_cast<int>(argv.size()) - 1, argv.data());
        outcome.out = testing::internal::GetCapturedStdout();
        outcome.err = testing::internal::GetCapturedStderr();
        return outcome;
    }
};

// The worked example's pump with another number of stages, saved as such,
// in a well of its own.
std::string caseBytes(int stages, double specificCapacity = 15.0, double standingLevel = 80.0, double pressure = 40.0) {
    meridun::WorkingSet ws = harness::workedExample();
    ws.stages = static_cast<int16_t>(stages);
    ws.wellData = {specificCapacity, standingLevel, pressure};
    return meridun::formatCase(ws);
}

TEST_F(CommandLineTest, ReportReadsAsTheTableOfResults) {
    write("well.dat", harness::workedExampleBytes);
    const Outcome report = run({"report", "well.dat"});
    EXPECT_EQ(report.status, meridun::commandsSolved);
    EXPECT_EQ(report.err, "");

    // The same case calculated on screen: the table's left column, line for line.
    harness::ConsoleUnderTest screen;
    meridun::WorkingSet ws = harness::workedExample();
    ws.graphicsOff = 1;
    screen.keys.code(' ');
    ASSERT_TRUE(screen.run([&] { meridun::calculateResults(ws); }));
    std::string expected = "well.dat\n";
    for (int row : {4, 6, 7, 8, 9, 10, 11, 12, 13, 19, 20, 21, 22}) {
        std::string line = harness::textAt(4, row, 42);
        line.erase(line.find_last_not_of(' ') + 1);
        expected += line + "\n";
    }
    EXPECT_EQ(report.out, expected);
    // Figures checked by hand against H = 250 - Q/30 - Q^2/2000 - Q^3/600000.
    EXPECT_NE(report.out.find("Flow Rate            =    242.8 GPM\n"), std::string::npos);
    EXPECT_NE(report.out.find("Percent of Max Eff.  =    98.70 %\n"), std::string::npos);
}

TEST_F(CommandLineTest, CsvHasAHeaderAndOneRowACase) {
    write("well.dat", harness::workedExampleBytes);
    write("a,b.dat", harness::workedExampleBytes);
    const Outcome csv = run({"report", "--csv", "well.dat", "a,b.dat"});
    EXPECT_EQ(csv.status, meridun::commandsSolved);
    const std::string row =
        ",2,3450.0,188.59,40.00,80.00,96.19,15.00,242.8,11.56,98.70,2.5000e+02,-3.3333e-02,-5.0000e-04,-1.6667e-06,yes\n";
    EXPECT_EQ(csv.out,
              "case,stages,rpm,total_dynamic_head_ft,outlet_pressure_psi,standing_water_level_ft,pumping_water_level_ft,"
              "specific_capacity_gpm_per_ft,flow_rate_gpm,hydraulic_hp,percent_of_max,c1,c2,c3,c4,in_range\n"
              "well.dat" + row + "\"a,b.dat\"" + row);
}

TEST_F(CommandLineTest, WhatIfsApplyInTheMenusOrder) {
    write("well.dat", harness::workedExampleBytes);
    const Outcome stages = run({"report", "--stages", "3", "well.dat"});
    EXPECT_NE(stages.out.find("       3 stages, 3450.0 RPM\n"), std::string::npos);
    EXPECT_NE(stages.out.find("The pump is operating out of its range!\n"), std::string::npos);

    // The optimization puts the operating point at the best hydraulic output.
    const Outcome optimized = run({"report", "--csv", "--optimize", "well.dat"});
    EXPECT_NE(optimized.out.find(",100.00,"), std::string::npos) << optimized.out;

    // The flow is fixed first, then the pressure for it: the calculation meets it.
    const Outcome flow = run({"report", "--csv", "--flow", "150", "well.dat"});
    EXPECT_NE(flow.out.find(",150.0,"), std::string::npos) << flow.out;
    // A pressure typed after a flow loses to the flow, as in the menu.
    const Outcome both = run({"report", "--csv", "--pressure", "10", "--flow", "150", "well.dat"});
    EXPECT_EQ(both.out, flow.out);
}

TEST_F(CommandLineTest, FailedCasesAreNamedAndTheRestStillRun) {
    write("good.dat", harness::workedExampleBytes);
    write("three.dat", "3 1 2 3 4 5 6 2 3450 15 80 40");
    ASSERT_EQ(::mkfifo("fifo", 0644), 0);
    write("deep.dat", caseBytes(2, 15.0, 1000.0, 40.0));
    write("pump.ini", "1 14 10 15 2 12 0.0001 1000 1000");
    struct Case {
        std::vector<const char*> words;
        std::string err;
    };
    const Case cases[] = {
        {{"report", "missing.dat", "good.dat"}, "missing.dat: Error reading file...\n"},
        {{"report", "fifo", "good.dat"}, "fifo: Error reading file...\n"},  // refused at once, never waited on
        {{"report", "three.dat", "good.dat"}, "three.dat: Improper data file...\n"},
        {{"report", "deep.dat", "good.dat"}, "deep.dat: Too few stages to pump anything!\n"},
        {{"report", "--flow", "301", "good.dat"}, "good.dat: This flow rate is out of the range of the pump!\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.words);
        EXPECT_EQ(o.status, meridun::commandCaseFailed) << c.err;
        EXPECT_EQ(o.err, c.err);
        const bool goodStillRuns = c.words.back() == std::string("good.dat") && c.words[1] != std::string("--rpm") &&
                                   c.words[1] != std::string("--flow");
        if (goodStillRuns) {
            EXPECT_NE(o.out.find("good.dat\n"), std::string::npos) << c.err;
        }
    }

    // The settings of pump.ini are those in force: one iteration never suffices.
    write("pump.ini", "1 14 10 15 2 12 0.0001 1 1000");
    const Outcome limited = run({"report", "good.dat"});
    EXPECT_EQ(limited.status, meridun::commandCaseFailed);
    EXPECT_EQ(limited.err, "good.dat: The solution has not been reached!\n");
}

TEST_F(CommandLineTest, UsageErrorsExitWithTwo) {
    write("well.dat", harness::workedExampleBytes);
    const std::vector<std::vector<const char*>> usages = {
        {"bogus"},
        {"report"},
        {"report", "--stages"},
        {"report", "--rpm", "fast", "well.dat"},
        {"report", "--rpm", "-3450", "well.dat"},
        {"report", "--rpm", "0.5", "well.dat"},
        {"report", "--size", "640x480", "well.dat"},
        {"compare", "well.dat"},
        {"compare", "--well", "15,80", "well.dat"},
        {"graph", "well.dat"},
        {"graph", "well.dat", "-o", "g.png", "--size", "640"},
        {"graph", "well.dat", "well.dat", "-o", "g.png"},
    };
    for (const auto& words : usages) {
        const Outcome o = run(words);
        EXPECT_EQ(o.status, meridun::commandUsageError) << words.front();
        EXPECT_NE(o.err.find("usage: meridun"), std::string::npos);
        EXPECT_EQ(o.out, "");
    }
    EXPECT_EQ(run({"--help"}).status, meridun::commandsSolved);
    EXPECT_EQ(run({"--version"}).out, "meridun 0.1\n");
    char name[] = "meridun";
    char* alone[] = {name, nullptr};
    EXPECT_FALSE(meridun::isCommandLine(1, alone));
}

TEST_F(CommandLineTest, CompareOrdersByClosenessToTheBestOutputInRangeFirst) {
    write("one.dat", caseBytes(1));
    write("two.dat", caseBytes(2));
    write("three.dat", caseBytes(3));
    const Outcome o = run({"compare", "--well", "15,30,30", "three.dat", "two.dat", "one.dat"});
    EXPECT_EQ(o.status, meridun::commandsSolved) << o.err;
    std::istringstream lines(o.out);
    std::string header, first, second, third;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_EQ(header.substr(0, 4), "case");
    // One stage runs in range, though further from its best than two stages,
    // which run past the end of their curve; three stages are furthest off.
    EXPECT_EQ(first.substr(0, 7), "one.dat");
    EXPECT_NE(first.find("81.56  in range"), std::string::npos) << first;
    EXPECT_EQ(second.substr(0, 7), "two.dat");
    EXPECT_NE(second.find("87.35  out of range"), std::string::npos) << second;
    EXPECT_EQ(third.substr(0, 9), "three.dat");
    EXPECT_NE(third.find("66.32  out of range"), std::string::npos) << third;
}

TEST_F(CommandLineTest, GraphWritesThePictureTheScreenShows) {
    write("well.dat", harness::workedExampleBytes);
    const Outcome o = run({"graph", "well.dat", "-o", "graph.png", "--size", "800x600"});
    ASSERT_EQ(o.status, meridun::commandsSolved) << o.err;

    meridun::WorkingSet ws = harness::workedExample();
    ASSERT_EQ(meridun::solveOperatingPoint(ws), meridun::CalcOutcome::solved);
    const graphics::Framebuffer expected = meridun::renderResultsGraph(ws, 800, 600);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "graph.png"));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(static_cast<int>(image.width), expected.width);
    ASSERT_EQ(static_cast<int>(image.height), expected.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        const uint32_t colour = terminal::vgaRgb(expected.pixels[i]);
        const uint32_t actual = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
        differing += colour != actual;
    }
    EXPECT_EQ(differing, 0u);

    EXPECT_EQ(run({"graph", "well.dat", "-o", "curve.png", "--curve"}).status, meridun::commandsSolved);
    EXPECT_TRUE(fs::exists("curve.png"));
    const Outcome unwritable = run({"graph", "well.dat", "-o", "no/such/dir.png"});
    EXPECT_EQ(unwritable.status, meridun::commandCaseFailed);
    EXPECT_EQ(unwritable.err, "no/such/dir.png: Error, cannot write to file...\n");
}

}  // namespace
