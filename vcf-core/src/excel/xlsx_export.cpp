// The XLSX form of a contact table, and the import template.
#include <deque>

#include "excel/row_views.hpp"
#include "excel/xlsx_writer.hpp"
#include "vcf_core/excel.hpp"

namespace vcf_core {

namespace {

constexpr std::string_view sheet_name = "Contacts";
constexpr std::size_t primary_phone_column = 3;

template <typename AnySheet>
Result<std::string> save(const AnySheet& sheet) {
    auto bytes = xlsx::write_workbook(sheet);
    if (!bytes) return std::unexpected(CoreError::excel_write(std::move(bytes.error())));
    return std::move(*bytes);
}

}  // namespace

Result<std::string> contacts_to_xlsx(const std::vector<Contact>& contacts) {
    auto layout = contact_table_layout(contacts);
    if (!layout) return std::unexpected(std::move(layout.error()));

    // Phone columns keep '+7 …' as it is (a text cell is never evaluated);
    // every other column is neutralised like the CSV.
    std::vector<char> neutralize(layout->headers.size(), true);
    neutralize[primary_phone_column] = false;
    for (std::size_t j = 0; j < layout->headers.size(); ++j)
        if (layout->headers[j].starts_with("Phone ")) neutralize[j] = false;

    // Each row is made as the writer asks for it, viewing the contact's texts;
    // the neutralised ones live in a deque, which never moves them.
    std::deque<std::string> neutralized;
    xlsx::Cells row;
    const auto make_row = [&](std::size_t r) -> const xlsx::Cells& {
        if (r == 0) {
            row.assign(layout->headers.begin(), layout->headers.end());
            return row;
        }
        contact_row_views(*layout, contacts[r - 1], row);
        for (std::size_t j = 0; j < row.size(); ++j)
            if (neutralize[j] && starts_like_formula(row[j]))
                row[j] = neutralized.emplace_back(neutralize_formula(row[j]));
        return row;
    };
    const std::size_t rows = contacts.size() + 1, columns = layout->headers.size();
    return save(xlsx::MadeSheet{sheet_name, rows, columns, rows * columns, 0, make_row});
}

Result<std::string> template_xlsx() {
    const xlsx::Sheet sheet{
        std::string(sheet_name),
        {
            {"Full Name", "Phone", "Email", "Organization", "Note"},
            {"John Smith", "+1 555 123-45-67", "john.smith@example.com", "Company", "Comment"},
        },
        1,
    };
    return save(sheet);
}

}  // namespace vcf_core
