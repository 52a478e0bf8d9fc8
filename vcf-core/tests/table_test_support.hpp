// Shared by the table tests: readable failures and the usual options.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "vcf_core/error.hpp"
#include "vcf_core/records.hpp"

namespace vcf_core {
inline void PrintTo(const CoreError& e, std::ostream* os) { *os << e.message(); }
}  // namespace vcf_core

namespace table_test {
using K = vcf_core::ColumnKind;
using Rows = std::vector<vcf_core::Row>;
inline const vcf_core::TableOptions detect{};
inline const vcf_core::TableOptions header_on{true, 0};
inline const vcf_core::TableOptions header_off{false, 0};

// The expected failure, or a table of `rows` rows.
inline void expect_outcome(const vcf_core::Result<vcf_core::Table>& got,
                           const std::optional<vcf_core::CoreError>& error, std::size_t rows, const char* what) {
    if (error) {
        ASSERT_FALSE(got.has_value()) << what;
        EXPECT_EQ(got.error(), *error) << what;
    } else {
        ASSERT_TRUE(got.has_value()) << what << ": " << got.error().message();
        EXPECT_EQ(got->rows.size(), rows) << what;
    }
}
}  // namespace table_test
