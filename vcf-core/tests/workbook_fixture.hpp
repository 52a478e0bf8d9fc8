// Helpers for the workbook tests: fixture files and zip packages built in memory.
#pragma once

#include <zip.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Opened as binary so that no line end is translated. A file that cannot be opened gives an empty
// string, which then shows up as a failed read in the calling test.
inline std::string workbook_fixture(const std::string& name) {
    std::ifstream in(std::string(ZELVO_TEST_DIR) + "/fixtures/workbooks/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of a zip archive holding `entries` (name, content), deflated unless `method` says otherwise.
inline std::string zip_bytes(const std::vector<std::pair<std::string, std::string>>& entries,
                             zip_source_t* extra = nullptr, const char* extra_name = nullptr,
                             zip_int32_t method = ZIP_CM_DEFAULT) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer in memory takes the place of a file; libzip writes the finished archive into
    // it.
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over one reference and drops it in zip_close. This second one keeps the
    // buffer alive so that its bytes can be read afterwards.
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : entries) {
        // The source points at the caller's content without copying it, so `entries` must live
        // until zip_close. With the overwrite flag a repeated name replaces the earlier entry.
        const zip_int64_t index = zip_file_add(
            archive, name.c_str(), zip_source_buffer(archive, content.data(), content.size(), 0), ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0);
    }
    // The archive takes over `extra`, so the caller must not free it after a successful call. It
    // needs `extra_name` with it, and `method` is not applied to it.
    if (extra) zip_file_add(archive, extra_name, extra, ZIP_FL_OVERWRITE);
    // Compression and writing happen here, so the buffer can be read only after this call.
    zip_close(archive);
    std::string bytes;
    zip_source_open(out);
    // The size is found by going to the end; the position must return to the start before reading.
    zip_source_seek(out, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&error);
    return bytes;
}

// A minimal XLSX package: one sheet per entry of `sheets` (name, sheetData body).
inline std::string xlsx_bytes(const std::vector<std::pair<std::string, std::string>>& sheets,
                              const std::string& shared_strings = {}) {
    const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string book = "<?xml version=\"1.0\"?><workbook xmlns:r=\"" + ns + "\"><sheets>";
    std::string rels = "<Relationships>";
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string id = "rId" + std::to_string(i + 1);
        const std::string part = "worksheets/s" + std::to_string(i + 1) + ".xml";
        // Names and sheet bodies go into the XML as they are, so a caller has to escape them. The
        // first sheet gets rId1 and the part xl/worksheets/s1.xml.
        book += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"" + id +
                "\"/>";
        // Alternate the two target spellings: relative to the workbook and absolute.
        const std::string target = i % 2 ? "/xl/" + part : part;
        rels += "<Relationship Id=\"" + id + "\" Type=\"" + ns + "/worksheet\" Target=\"" + target + "\"/>";
        entries.emplace_back("xl/" + part, "<worksheet><sheetData>" + sheets[i].second + "</sheetData></worksheet>");
    }
    // The part and its relationship are added together or not at all, so a package without shared
    // strings does not point at a missing part.
    if (!shared_strings.empty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + ns + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        entries.emplace_back("xl/sharedStrings.xml", shared_strings);
    }
    // Added after the loop, because the sheet list and the relationships are complete only then.
    entries.emplace_back("xl/workbook.xml", book + "</sheets></workbook>");
    entries.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    entries.emplace_back("_rels/.rels", "<Relationships><Relationship Id=\"r\" Type=\"" + ns +
                                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    return zip_bytes(entries);
}

// The entries of a zip archive, to rebuild it with some parts changed.
inline std::vector<std::pair<std::string, std::string>> zip_entries(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // Bytes that are no zip archive leave `archive` null, and the result is an empty list.
    for (zip_int64_t i = 0; archive && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string content(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, content.data(), content.size());
        zip_fclose(file);
        // The name belongs to the archive, so it is copied before the archive is discarded.
        out.emplace_back(st.name, std::move(content));
    }
    // Closes without writing anything back, as the archive was only read.
    if (archive) zip_discard(archive);
    zip_error_fini(&error);
    return out;
}

// Unpacks and packs again with the default compression. A name that is not in the archive changes
// no content and adds no entry.
inline std::string replace_entry(const std::string& bytes, const std::string& name, const std::string& content) {
    auto entries = zip_entries(bytes);
    for (auto& entry : entries)
        if (entry.first == name) entry.second = content;
    return zip_bytes(entries);
}
