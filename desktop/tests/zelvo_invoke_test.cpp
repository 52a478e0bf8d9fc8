// The headless driver run as a program, as scripts and the page's tests use it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "test_files.hpp"

namespace {

struct Finished {
    std::string out;
    // Stays -1 when the pipes cannot be made or a signal ends the child; real exit statuses are 0
    // to 255, so the two never mix.
    int exit_code = -1;
};

// Runs build/zelvo-invoke with the arguments, feeding `input` on stdin.
Finished run_invoke(std::vector<std::string> args, const std::string& input = {}) {
    const std::string program = ZELVO_BUILD_DIR "/zelvo-invoke";
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(to_child[0], STDIN_FILENO);
        dup2(from_child[1], STDOUT_FILENO);
        // Only stdout is captured; diagnostics such as the usage text are discarded here.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        // While the child held its own copy of this write end, its read of stdin would never reach
        // end of file.
        close(to_child[1]);
        close(from_child[0]);
        // The program path takes argv[0], so args[0] arrives as the command and args[1] as the
        // JSON body. execv needs the closing null pointer.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers
        // inherited from the test process, and 127 is the shell's status for a command not found.
        _exit(127);
    }
    close(to_child[0]);
    // The parent's copy must go too, or the read loop below would never see end of file after the
    // child exits.
    close(from_child[1]);
    // The whole input is written before any output is read, which suits the short bodies used
    // here. Empty input skips the write, so a child that ignores stdin and exits early cannot
    // raise SIGPIPE.
    if (!input.empty() && write(to_child[1], input.data(), input.size()) < 0) ADD_FAILURE() << "write";
    // Ends the child's stdin; without a body argument the driver reads to end of file before it
    // answers.
    close(to_child[1]);
    Finished run;
    char buffer[4096];
    for (ssize_t n; (n = read(from_child[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, n);
    close(from_child[0]);
    int status = 0;
    // Waiting comes after draining the output, because a child blocked on a full pipe would never
    // exit.
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// Names match exactly: a capital, a trailing space or an empty name is unknown. The body "not
// json" does not change the answer, and the quote in the name comes back JSON-escaped.
TEST(ZelvoInvoke, UnknownNamesAreRefusedByTheHostText) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;
    };
    const Case cases[] = {
        {{"Inspect_file", "{}"}, "", "reject \"unknown command Inspect_file\"\n"},
        {{"inspect_file ", "{\"path\":\"a.csv\"}"}, "", "reject \"unknown command inspect_file \"\n"},
        {{""}, "{}", "reject \"unknown command \"\n"},
        {{"no\"such", "not json"}, "", "reject \"unknown command no\\\"such\"\n"},
        {{"команда"}, "", "reject \"unknown command команда\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const Finished run = run_invoke(c.args, c.input);
        // A rejection is still a delivered answer, so the driver exits with 0.
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(ZelvoInvoke, WrongUsageExitsWithTwo) {
    // One or two arguments are accepted, so zero and three lie just outside the range on either
    // side.
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "{}", "extra"}}) {
        const Finished run = run_invoke(args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.out, "");
    }
}

TEST(ZelvoInvoke, RefusedArgumentsNameTheKey) {
    struct Case {
        const char* command;
        std::optional<std::string> argument;  // nullopt: the body comes on stdin
        std::string input;
        std::string out;
    };
    // Here the command is known, so the message names the argument and, inside an object, the
    // member. "01" fails for its leading zero, and "save_path=t.xlsx" is not JSON, so it arrives
    // as a raw body.
    const Case cases[] = {
        {"inspect_file", "{}", "", "reject \"command inspect_file: argument path: missing, expected a string\"\n"},
        {"inspect_file", std::nullopt, "{\"path\":3}",
         "reject \"command inspect_file: argument path: found the number 3, expected a string\"\n"},
        {"analyze_file", "{\"path\":\"a.csv\",\"mapping\":{\"01\":\"phone\"}}", "",
         "reject \"command analyze_file: argument mapping: member \\\"01\\\": found a name that is not a column "
         "index, expected decimal digits without sign or leading zero, at most 18446744073709551615\"\n"},
        {"convert_and_save", "{\"path\":\"a.csv\",\"save_path\":\"b.vcf\"}", "",
         "reject \"command convert_and_save: argument exclude_duplicates: missing, expected true or false\"\n"},
        {"save_template", "save_path=t.xlsx", "",
         "reject \"command save_template: argument save_path: found a raw byte body, expected a JSON object\"\n"},
        // A number beyond a double's range is still JSON: the argument that holds it is named.
        {"inspect_file", "{\"path\":\"a.csv\",\"options\":{\"sheet\":1e400}}", "",
         "reject \"command inspect_file: argument options: member sheet: found a number out of range, expected a "
         "whole number from 0 to 18446744073709551615\"\n"},
        {"analyze_file", std::nullopt, "{\"path\":\"a.csv\",\"mapping\":{\"0\":-1e999}}",
         "reject \"command analyze_file: argument mapping: member \\\"0\\\": found a number out of range, "
         "expected a column kind (first_name, last_name, full_name, phone, extension, email, organization or note), "
         "as a string or as the one member of an object with the value null\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<std::string> args{c.command};
        // Leaving the argument out, rather than passing an empty string, is what makes the driver
        // read stdin.
        if (c.argument) args.push_back(*c.argument);
        const Finished run = run_invoke(args, c.input);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out, c.out);
    }
}

TEST(ZelvoInvoke, DrivesAWholeConversion) {
    zelvo::test::TempDir dir;
    zelvo::test::spit(dir / "list.csv", "Name;Phone;Email\nAnna;+79161234567;anna@mail.example\n");
    // dump adds the quotes and escapes, so the path can be spliced straight into the request text.
    const std::string path = nlohmann::json(dir / "list.csv").dump();

    const Finished inspected = run_invoke({"inspect_file", "{\"path\":" + path + ",\"options\":null}"});
    // The request names no delimiter, yet the semicolons yield three columns; the first line
    // counts as the header, leaving total_rows at 1.
    EXPECT_EQ(inspected.out,
              "resolve {\"file_name\":\"list.csv\",\"direction\":\"spreadsheet_to_vcf\",\"suggested_name\":"
              "\"list.vcf\",\"size_exceeds_advisory\":false,\"spreadsheet\":{\"has_header\":true,\"sheet\":0,"
              "\"sheets\":[],\"headers\":[\"Name\",\"Phone\",\"Email\"],\"preview_rows\":[[\"Anna\","
              "\"+79161234567\",\"anna@mail.example\"]],\"total_rows\":1,\"guessed_mapping\":{\"0\":"
              "\"full_name\",\"1\":\"phone\",\"2\":\"email\"}},\"vcf\":null}\n");

    const Finished analyzed = run_invoke({"analyze_file"},
                                         "{\"path\":" + path + ",\"mapping\":{\"0\":\"full_name\",\"1\":\"phone\"}}");
    // Only the start of the answer is pinned; the mapping leaves out column 2, and the one row
    // still counts as a contact.
    EXPECT_TRUE(analyzed.out.starts_with("resolve {\"analysis\":{\"total_data_rows\":1,\"contacts_found\":1,"))
        << analyzed.out;

    const std::string save = nlohmann::json(dir / "list.vcf").dump();
    const Finished converted = run_invoke(
        {"convert_and_save", "{\"path\":" + path + ",\"save_path\":" + save + ",\"exclude_duplicates\":false}"});
    EXPECT_EQ(converted.out, "resolve {\"saved_path\":" + save + ",\"contact_count\":1}\n");
    // Reads the file back, so the test does not rest on the reported path alone; vCard lines end
    // in CRLF.
    EXPECT_TRUE(zelvo::test::slurp(dir / "list.vcf").starts_with("BEGIN:VCARD\r\n"));

    const Finished refused = run_invoke({"convert_and_save", "{\"path\":" + path +
                                                                 ",\"save_path\":\"x.xlsx\","
                                                                 "\"exclude_duplicates\":true}"});
    // The arguments are well formed, so this refusal carries an object with code and message
    // instead of the plain string used for argument errors.
    EXPECT_EQ(refused.out, "reject {\"code\":\"invalid_input\",\"message\":\"save path must end with .vcf\"}\n");

    const std::string template_path = nlohmann::json(dir / "t.xlsx").dump();
    EXPECT_EQ(run_invoke({"save_template", "{\"save_path\":" + template_path + "}"}).out,
              "resolve {\"saved_path\":" + template_path + ",\"contact_count\":0}\n");
}
