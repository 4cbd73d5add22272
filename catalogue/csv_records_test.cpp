#include "catalogue/csv_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/files.h"

namespace {

using meridun::CsvStatus;

// Every record as "line: field|field", a refusal as "line: !status".
std::vector<std::string> records(const std::string& bytes) {
    std::FILE* stream = os::openBytes(bytes.data(), bytes.size());
    EXPECT_NE(stream, nullptr);
    meridun::CsvReader reader;
    meridun::startCsv(reader, stream);
    meridun::CsvRow row;
    std::vector<std::string> out;
    for (CsvStatus status; (status = meridun::readCsvRecord(reader, row)) != CsvStatus::end;) {
        std::string text = std::to_string(row.line) + ": ";
        if (status == CsvStatus::record) {
            for (std::size_t i = 0; i < row.count; ++i) text += (i == 0 ? "" : "|") + row.fields[i];
        } else {
            text += status == CsvStatus::unclosedQuote ? "!unclosed"
                    : status == CsvStatus::strayQuote  ? "!stray"
                    : status == CsvStatus::tooLong     ? "!long"
                                                       : "!error";
        }
        out.push_back(text);
        if (status == CsvStatus::readError || status == CsvStatus::unclosedQuote) break;
    }
    std::fclose(stream);
    return out;
}

using Records = std::vector<std::string>;

TEST(CsvRecordsTest, FieldsAndLinesAsTheFileWritesThem) {
    struct Case {
        const char* what;
        std::string bytes;
        Records expected;
    };
    const Case cases[] = {
        {"line feeds", "a,b\nc,d\n", {"1: a|b", "2: c|d"}},
        {"no line end at the end", "a,b\nc,d", {"1: a|b", "2: c|d"}},
        {"carriage return and line feed", "a,b\r\nc\r\n", {"1: a|b", "2: c"}},
        {"lone carriage returns", "a\rb\r", {"1: a", "2: b"}},
        {"empty fields", ",,\n", {"1: ||"}},
        {"blanks kept", " a , b \n", {"1:  a | b "}},
        {"blank lines skipped", "a\n\n\r\nb\n", {"1: a", "4: b"}},
        {"a quoted comma", "\"x,y\",z\n", {"1: x,y|z"}},
        {"a doubled quote", "\"say \"\"hi\"\"\"\n", {"1: say \"hi\""}},
        {"a quoted line end counts its line", "\"two\nlines\",b\nc\n", {"1: two\nlines|b", "3: c"}},
        {"a quote inside a plain field", "a\"b,c\n", {"1: a\"b|c"}},
        {"a byte-order mark", "\xEF\xBB\xBFpump,rpm\n", {"1: pump|rpm"}},
        {"an empty quoted field", "\"\",a\n", {"1: |a"}},
        {"text after the closing quote", "\"a\"b,c\nd\n", {"1: !stray", "2: d"}},
        {"an unclosed quote", "a\n\"b,c\nd\n", {"1: a", "2: !unclosed"}},
    };
    for (const Case& c : cases) EXPECT_EQ(records(c.bytes), c.expected) << c.what;
}

TEST(CsvRecordsTest, AnOverlongRecordIsSkippedToTheEndOfItsLine) {
    // The open quote would otherwise hold everything after it.
    const std::string bytes = "a\n\"" + std::string(meridun::csvRecordLimit + 10, 'x') + "\nb,c\n";
    EXPECT_EQ(records(bytes), (Records{"1: a", "2: !long", "3: b|c"}));
}

TEST(CsvRecordsTest, RecordsAcrossManyBuffersKeepTheirLines) {
    std::string bytes;
    for (int i = 1; i <= 20000; ++i) bytes += "\"pump " + std::to_string(i) + "\",1,3450\r\n";
    const Records all = records(bytes);
    ASSERT_EQ(all.size(), 20000u);
    EXPECT_EQ(all[12345], "12346: pump 12346|1|3450");
    EXPECT_EQ(all.back(), "20000: pump 20000|1|3450");
}

}  // namespace
