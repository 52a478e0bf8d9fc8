/*
 * Drives command dispatch with fake operations and compares the exact text that comes back. A call
 * carries a command name, a body and a responder; dispatch matches the name, reads the body's
 * arguments by key and runs the matching operation, whose result goes back through the responder.
 * The fakes note their arguments in a shared record, and the responder notes its answers there, so
 * a test can tell a declined call, a refused argument, a failed operation and a success apart.
 * Loops that run several cases clear that record at the start of each round, or one case's answers
 * would be counted in the next.
 */
#include "ipc/dispatch.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using vcf_core::ColumnKind;
using vcf_core::ColumnMapping;
using vcf_core::TableOptions;
using namespace zelvo::ipc;

namespace {

// What came back through the responder, and what reached the operations.
struct Observed {
    std::vector<std::string> answers;  // "resolve …" or "reject …"
    std::vector<std::string> calls;    // one line per operation run
    std::optional<std::string> path, save_path;
    std::optional<TableOptions> options;
    // Two layers: the outer optional says whether an operation noted a mapping at all, the inner
    // one whether that mapping was absent. With a single layer, "never ran" and "ran without a
    // mapping" would look the same.
    std::optional<std::optional<ColumnMapping>> mapping;
    std::optional<bool> exclude_duplicates;
    // Kept so that a test can answer after dispatch has returned.
    std::optional<Responder> site_responder;
};

class Dispatch : public testing::Test {
protected:
    Observed seen;
    std::optional<CommandError> failure;  // when set, the file commands fail with it

    // The lambdas capture the fixture, so the returned operations must not outlive it. They read
    // the failure when they run, so a test may set it before or after building them.
    CommandOps fake_ops() {
        CommandOps ops;
        ops.inspect_file = [this](std::string path, TableOptions options) -> CommandResult<InspectResponse> {
            // Noted before the failure check, so a command that fails still shows as having run.
            seen.calls.push_back("inspect_file");
            seen.path = path;
            seen.options = options;
            if (failure) return std::unexpected(*failure);
            InspectResponse response;
            // The path is echoed as the file name, which makes it visible in the resolved JSON.
            response.file_name = path;
            response.vcf = VcfInspection{};
            return response;
        };
        ops.analyze_file = [this](std::string path, ColumnMapping mapping,
                                  TableOptions options) -> CommandResult<AnalyzeResponse> {
            seen.calls.push_back("analyze_file");
            seen.path = path;
            seen.mapping = mapping;
            seen.options = options;
            if (failure) return std::unexpected(*failure);
            return AnalyzeResponse{};
        };
        ops.convert_and_save = [this](std::string path, std::string save_path, std::optional<ColumnMapping> mapping,
                                      bool exclude, TableOptions options) -> CommandResult<SaveResult> {
            seen.calls.push_back("convert_and_save");
            seen.path = path;
            seen.save_path = save_path;
            seen.mapping = mapping;
            seen.exclude_duplicates = exclude;
            seen.options = options;
            if (failure) return std::unexpected(*failure);
            // A count other than zero shows that the number in the answer comes from the
            // operation's result and is not a default.
            return SaveResult{save_path, 3};
        };
        ops.save_template = [this](std::string save_path) -> CommandResult<SaveResult> {
            seen.calls.push_back("save_template");
            seen.save_path = save_path;
            if (failure) return std::unexpected(*failure);
            return SaveResult{save_path, 0};
        };
        // Gives no answer itself. It only stores the responder, standing in for an operation that
        // finishes later.
        ops.open_project_site = [this](Responder respond) {
            seen.calls.push_back("open_project_site");
            seen.site_responder = std::move(respond);
        };
        return ops;
    }

    // Both callbacks append to the same list, so a second answer to one call shows up as a second
    // entry. A resolved text is noted as it is, while a rejection is dumped as JSON: a rejected
    // string therefore appears with its quotes, and an object with its braces.
    InvokeCall call(std::string command, InvokeBody body) {
        Responder respond{
            [this](std::string text) { seen.answers.push_back("resolve " + text); },
            [this](json value) { seen.answers.push_back("reject " + value.dump()); },
        };
        return {std::move(command), std::move(body), std::move(respond)};
    }

    // The body must be valid JSON, since the parser throws on anything else and the test would
    // fail there. Raw bodies go through dispatch_command directly.
    bool dispatch(const std::string& command, const char* body, const CommandOps& ops) {
        return dispatch_command(call(command, json::parse(body)), ops);
    }
    bool dispatch(const std::string& command, const char* body) { return dispatch(command, body, fake_ops()); }

    // The size check does not stop the test, so the empty case needs its own return value; front()
    // on an empty vector is undefined.
    std::string only_answer() const {
        EXPECT_EQ(seen.answers.size(), 1u);
        return seen.answers.empty() ? std::string() : seen.answers.front();
    }
};

}  // namespace

TEST_F(Dispatch, OtherNamesAreDeclinedUntouched) {
    // Each name is close to a real one or plainly foreign: other case, a trailing space or
    // newline, a mere prefix, nothing at all. Matching has to be exact, with no trimming or case
    // folding.
    for (const char* name :
         {"Inspect_file", "inspect_file ", "", "INSPECT_FILE", "inspect", "dialog.open", "open_project_site\n"}) {
        SCOPED_TRACE(name);
        InvokeCall unknown = call(name, RawBody{"x"});
        // std::move is only a cast, so the object can still be looked at afterwards. Declining
        // must leave both name and responder in place, because the caller needs them to answer the
        // call itself.
        EXPECT_FALSE(dispatch_command(std::move(unknown), fake_ops()));
        EXPECT_EQ(unknown.command, name);
        ASSERT_TRUE(unknown.respond.reject);  // still the caller's to answer
    }
    EXPECT_TRUE(seen.answers.empty());
    EXPECT_TRUE(seen.calls.empty());
}

TEST_F(Dispatch, UnregisteredOperationIsDeclinedLikeAnUnknownName) {
    // The body holds only a path, which would be too little for analyze_file or convert_and_save.
    // No refusal is noted for them, so the absent operation is noticed before the arguments are
    // read.
    for (const char* name :
         {"inspect_file", "analyze_file", "convert_and_save", "save_template", "open_project_site"}) {
        EXPECT_FALSE(dispatch(name, R"({"path":"a.csv"})", CommandOps{})) << name;
    }
    EXPECT_TRUE(seen.answers.empty());
}

TEST_F(Dispatch, AnswerInvokeRefusesDeclinedCallsWithTheHostText) {
    // The first name differs from a real one by a capital F; the second is real but has no
    // operation behind it. Both get the same text, and the lacking save_path is not mentioned.
    answer_invoke(call("inspect_File", json::object()), fake_ops());
    answer_invoke(call("save_template", json::object()), CommandOps{});
    EXPECT_EQ(seen.answers, (std::vector<std::string>{R"(reject "unknown command inspect_File")",
                                                      R"(reject "unknown command save_template")"}));
}

TEST_F(Dispatch, InspectFileGetsItsArguments) {
    struct Case {
        const char* body;
        TableOptions options;
    };
    // Absent and null options both give the defaults. As an object the options go by member name,
    // as an array by position with has_header first, so [false,1] means has_header false and sheet
    // 1. Keys that inspect_file does not use are ignored, even a mapping of the wrong type.
    const Case cases[] = {
        {R"({"path":"a.csv"})", {}},
        {R"({"path":"a.csv","options":null})", {}},
        {R"({"path":"a.csv","options":{"sheet":2,"has_header":null}})", {std::nullopt, 2}},
        {R"({"path":"a.csv","options":[false,1],"mapping":17,"extra":"x"})", {false, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        seen = {};
        EXPECT_TRUE(dispatch("inspect_file", c.body));
        EXPECT_EQ(seen.path, "a.csv");
        EXPECT_EQ(seen.options, c.options);
        // Compared as text, so the order of the members and the explicit null for the spreadsheet
        // are part of what is checked. Members the fake leaves alone appear with their default
        // values.
        EXPECT_EQ(only_answer(),
                  R"(resolve {"file_name":"a.csv","direction":"spreadsheet_to_vcf","suggested_name":"",)"
                  R"("size_exceeds_advisory":false,"spreadsheet":null,"vcf":{"total":0,"preview_contacts":[]}})");
    }
}

TEST_F(Dispatch, RefusedArgumentsNameTheFirstBadKeyAndRunNothing) {
    struct Case {
        const char* command;
        const char* body;
        // The JSON form of the message, quotes included, as the responder dumps it. One entry
        // needs the raw string delimiter x because its text contains a closing parenthesis
        // followed by a quote.
        const char* rejection;
    };
    // Arguments are read in a fixed order and the first bad one ends the reading. With
    // {"path":"a","mapping":5}, convert_and_save lacks save_path and has a bad mapping, and
    // save_path is named. An array body counts as having no keys. Nothing is converted: 1 and
    // "true" are not booleans, and 1.0 is no sheet index although its value is whole.
    const Case cases[] = {
        {"inspect_file", R"({})", R"("command inspect_file: argument path: missing, expected a string")"},
        {"inspect_file", R"({"path":null})", R"("command inspect_file: argument path: found null, expected a string")"},
        {"inspect_file", R"({"path":7})",
         R"("command inspect_file: argument path: found the number 7, expected a string")"},
        {"inspect_file", R"({"path":"a","options":5})",
         R"("command inspect_file: argument options: found the number 5, expected an object, an array or null")"},
        {"inspect_file", R"([{"path":"a"}])", R"("command inspect_file: argument path: missing, expected a string")"},
        {"analyze_file", R"({"path":"a"})",
         R"("command analyze_file: argument mapping: missing, expected an object of column indices and column kinds")"},
        {"analyze_file", R"({"path":"a","mapping":null})",
         R"("command analyze_file: argument mapping: found null, expected an object of column indices and column kinds")"},
        {"analyze_file", R"({"path":1,"mapping":null,"options":true})",
         R"("command analyze_file: argument path: found the number 1, expected a string")"},
        {"analyze_file", R"({"path":"a","mapping":{},"options":[1,2,3]})",
         R"x("command analyze_file: argument options: found an array of 3 elements, expected an array of at most 2 elements (has_header, sheet)")x"},
        {"convert_and_save", R"({"path":"a","mapping":5})",
         R"("command convert_and_save: argument save_path: missing, expected a string")"},
        {"convert_and_save", R"({"path":"a","save_path":"b","mapping":5})",
         R"("command convert_and_save: argument mapping: found the number 5, expected an object of column indices and column kinds")"},
        {"convert_and_save", R"({"path":"a","save_path":"b"})",
         R"("command convert_and_save: argument exclude_duplicates: missing, expected true or false")"},
        {"convert_and_save", R"({"path":"a","save_path":"b","exclude_duplicates":null})",
         R"("command convert_and_save: argument exclude_duplicates: found null, expected true or false")"},
        {"convert_and_save", R"({"path":"a","save_path":"b","exclude_duplicates":1})",
         R"("command convert_and_save: argument exclude_duplicates: found the number 1, expected true or false")"},
        {"convert_and_save", R"({"path":"a","save_path":"b","exclude_duplicates":"true"})",
         R"("command convert_and_save: argument exclude_duplicates: found a string, expected true or false")"},
        {"convert_and_save", R"({"path":"a","save_path":"b","exclude_duplicates":false,"options":{"sheet":1.0}})",
         R"("command convert_and_save: argument options: member sheet: found the number 1.0, expected a whole number from 0 to 18446744073709551615")"},
        {"save_template", R"({"path":"t.xlsx"})",
         R"("command save_template: argument save_path: missing, expected a string")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        seen = {};
        // A refusal still returns true: the call was recognised and answered, so the caller must
        // not answer it again.
        EXPECT_TRUE(dispatch(c.command, c.body));
        EXPECT_EQ(only_answer(), std::string("reject ") + c.rejection);
        EXPECT_TRUE(seen.calls.empty());
    }
}

TEST_F(Dispatch, RawBodyRefusesTheFirstKey) {
    // The bytes would make a good path, yet they are not taken as one. The refusal names save_path
    // since that is the first key this command asks for.
    EXPECT_TRUE(dispatch_command(call("save_template", RawBody{"t.xlsx"}), fake_ops()));
    EXPECT_EQ(only_answer(),
              R"(reject "command save_template: argument save_path: found a raw byte body, expected a JSON object")");
    EXPECT_TRUE(seen.calls.empty());
}

TEST_F(Dispatch, AnalyzeFileGetsTheMappingAsSent) {
    // Column indices arrive as JSON strings and become numbers. A kind may be a plain string or an
    // object with one null member, and both forms are mixed here. An empty options array leaves
    // both options at their defaults, and an empty path is passed on for the operation to judge.
    EXPECT_TRUE(dispatch("analyze_file", R"({"path":"","mapping":{"10":"note","2":{"phone":null}},"options":[]})"));
    EXPECT_EQ(seen.path, "");
    EXPECT_EQ(seen.mapping, (ColumnMapping{{2, ColumnKind::phone}, {10, ColumnKind::note}}));
    EXPECT_EQ(seen.options, TableOptions{});
    EXPECT_EQ(only_answer(),
              R"(resolve {"analysis":{"total_data_rows":0,"contacts_found":0,"preview":[],"warnings":[]},)"
              R"("duplicates":{"groups":[],"limited":false,"total_groups":0,"total_duplicate_rows":0,)"
              R"("exact_repeats":0}})");
}

TEST_F(Dispatch, ConvertAndSaveTellsNoMappingFromAnEmptyOne) {
    struct Case {
        const char* body;
        // nullopt means that no mapping was sent or that it was null; an empty map means that {}
        // was sent. The operation must be able to tell the two apart.
        std::optional<ColumnMapping> mapping;
        bool exclude;
    };
    // The last body holds exclude_duplicates twice. The JSON parser keeps the later value, so
    // false reaches the operation.
    const Case cases[] = {
        {R"({"path":"in.vcf","save_path":"out.csv","exclude_duplicates":false})", std::nullopt, false},
        {R"({"path":"in.vcf","save_path":"out.csv","mapping":null,"exclude_duplicates":true,"options":null})",
         std::nullopt, true},
        {R"({"path":"in.vcf","save_path":"out.csv","mapping":{},"exclude_duplicates":false})", ColumnMapping{}, false},
        {R"({"path":"in.vcf","save_path":"out.csv","mapping":{"0":"email"},"exclude_duplicates":true,)"
         R"("exclude_duplicates":false})",
         ColumnMapping{{0, ColumnKind::email}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        seen = {};
        EXPECT_TRUE(dispatch("convert_and_save", c.body));
        EXPECT_EQ(seen.path, "in.vcf");
        EXPECT_EQ(seen.save_path, "out.csv");
        // Must be the fatal form, as the next line dereferences the outer optional.
        ASSERT_TRUE(seen.mapping.has_value());
        EXPECT_EQ(*seen.mapping, c.mapping);
        EXPECT_EQ(seen.exclude_duplicates, c.exclude);
        EXPECT_EQ(only_answer(), R"(resolve {"saved_path":"out.csv","contact_count":3})");
    }
}

TEST_F(Dispatch, SaveTemplateTakesOnlyTheSavePath) {
    // The number under path would make inspect_file refuse, but here that key is never read. The
    // save path goes through unchanged, with its leading ./ and its capital extension.
    EXPECT_TRUE(dispatch("save_template", R"({"save_path":"./t.XLSX","path":5})"));
    EXPECT_EQ(seen.save_path, "./t.XLSX");
    EXPECT_EQ(only_answer(), R"(resolve {"saved_path":"./t.XLSX","contact_count":0})");
}

TEST_F(Dispatch, FailedCommandRejectsWithItsErrorObject) {
    failure = CommandError{"io", "No such file or directory (os error 2)"};
    EXPECT_TRUE(dispatch("inspect_file", R"({"path":""})"));
    // An operation's error is rejected as an object with code and message, unlike refused
    // arguments, which are rejected as a plain string.
    EXPECT_EQ(only_answer(), R"x(reject {"code":"io","message":"No such file or directory (os error 2)"})x");
    EXPECT_EQ(seen.calls, std::vector<std::string>{"inspect_file"});
}

TEST_F(Dispatch, OpenProjectSiteIsStartedWhateverTheBodyAndAnswersLater) {
    // Neither body would do for a command that reads a path: one is raw, the other holds a number.
    // Both must start the operation. The loop variable is a copy because elements of an
    // initializer list are const and could not be moved from.
    for (InvokeBody body : {InvokeBody{RawBody{"\x01"}}, InvokeBody{json::parse(R"({"path":5})")}}) {
        seen = {};
        EXPECT_TRUE(dispatch_command(call("open_project_site", std::move(body)), fake_ops()));
        EXPECT_EQ(seen.calls, std::vector<std::string>{"open_project_site"});
        // Dispatch has returned true without any answer, so true means that the call was taken
        // over, not that it is finished.
        EXPECT_TRUE(seen.answers.empty());
        ASSERT_TRUE(seen.site_responder.has_value());
        // The stored responder writes to the fixture, not to anything local to the dispatch call,
        // so it still works here.
        seen.site_responder->reject(nullptr);
        EXPECT_EQ(only_answer(), "reject null");
    }
}
