// Distinct duplicate keys, each filed once with the contacts that yield it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/first_seen.hpp"
#include "vcf_core/analysis_records.hpp"
#include "vcf_core/records.hpp"
#include "vcf_core/text.hpp"
#include "vcf_core/unicode.hpp"

namespace vcf_core {

// One distinct key. Its first member, and the phone or e-mail number of that
// member it came from, are those of the membership `first_membership`.
struct Key {
    MatchReason reason;
    bool email_has_bar;        // an e-mail key's text holds a '|'
    std::uint32_t text_begin;  // the key text, in `KeyList::texts`
    std::uint32_t text_size;
    std::uint32_t first_membership;
    std::uint32_t member_count;
};

// A contact's first meeting with a key, and the phone or e-mail it came from
// (0 the primary one, then the further ones from 1).
struct Membership {
    std::uint32_t key, member, source;
};

inline bool is_phone_reason(MatchReason reason) {
    return reason == MatchReason::phone || reason == MatchReason::name_phone;
}

// Distinct keys in the order filed, their texts one after another in one
// buffer; the hash table only finds a key's number, so its hashing never
// decides any order. Each key is filed as its contact comes: a list of keys
// noted for filing later costs more memory to fill than it saves.
class KeyList {
public:
    explicit KeyList(std::size_t expected_keys) : seen_(expected_keys) {
        keys.reserve(expected_keys);
        memberships.reserve(expected_keys);
        // Room never written to costs no memory, while outgrowing it copies
        // every text: an e-mail and a name with it take about 32 bytes.
        texts.reserve(32 * expected_keys);
    }

    // Files the phone keys of a contact (primary phone first), then its e-mail keys.
    void add_base_keys(const Contact& c, std::uint32_t member) {
        add_phone_key(c.phone, member, 0);
        for (std::size_t i = 0; i < c.phones.size(); ++i) add_phone_key(c.phones[i].number, member, i + 1);
        add_email_key(c.email, member, 0);
        for (std::size_t i = 0; i < c.emails.size(); ++i) add_email_key(c.emails[i], member, i + 1);
    }

    // The name joined with the base key of `base`, a membership of the same
    // contact.
    void add_combined_key(std::string_view name, const Membership& base) {
        const Key& key = keys[base.key];
        const MatchReason reason = is_phone_reason(key.reason) ? MatchReason::name_phone : MatchReason::name_email;
        const std::size_t begin = texts.size();
        texts.append(name).append("|").append(texts, key.text_begin, key.text_size);
        file(reason, begin, texts.size() - begin, base.member, base.source);
    }

    std::string_view text_of(const Key& key) const {
        return std::string_view(texts).substr(key.text_begin, key.text_size);
    }
    const Membership& first_of(const Key& key) const { return memberships[key.first_membership]; }

    std::string texts;
    std::vector<Key> keys;
    std::vector<Membership> memberships;  // in contact order

private:
    void add_phone_key(const std::string& number, std::uint32_t member, std::uint32_t source) {
        if (number.empty()) return;
        const std::size_t begin = texts.size();
        if (append_phone_key(texts, number)) file(MatchReason::phone, begin, texts.size() - begin, member, source);
    }

    // A contact built from a row holds only e-mails that add_email found
    // valid, trimmed: each is its own key text, lowered.
    void add_email_key(const std::string& email, std::uint32_t member, std::uint32_t source) {
        if (email.empty()) return;
        const std::size_t begin = texts.size();
        texts.append(email);
        lower_from(texts, begin);
        file(MatchReason::email, begin, texts.size() - begin, member, source);
    }

    // Files the key whose text lies in `texts` from `begin` on for `size`
    // bytes; a text already filed is dropped when nothing follows it.
    void file(MatchReason reason, std::size_t begin, std::size_t size, std::uint32_t member, std::uint32_t source) {
        const std::string_view text = std::string_view(texts).substr(begin, size);
        auto same = [&](std::uint32_t earlier) {
            return keys[earlier].reason == reason && text_of(keys[earlier]) == text;
        };
        const auto next = static_cast<std::uint32_t>(keys.size());
        const std::uint64_t hash = text_hash(text, static_cast<std::uint64_t>(reason));
        const std::uint32_t number = seen_.find_or_add(hash, next, same);
        if (number == next) {
            // Told while the text is at hand: the duplicate search asks it of nearly every e-mail key.
            const bool email_has_bar = reason == MatchReason::email && text.find('|') != std::string_view::npos;
            keys.push_back(Key{reason, email_has_bar, static_cast<std::uint32_t>(begin),
                               static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(memberships.size()), 0});
        } else {
            if (begin + size == texts.size()) texts.resize(begin);  // the earlier key holds the same text
            if (has_member(number, member)) return;
        }
        ++keys[number].member_count;
        memberships.push_back({number, member, source});
    }

    // Whether the contact `member` already met the key `number`. A
    // contact's keys are all filed before the next contact's, so its
    // memberships are the last ones.
    bool has_member(std::uint32_t number, std::uint32_t member) const {
        for (std::size_t i = memberships.size(); i > 0 && memberships[i - 1].member == member; --i)
            if (memberships[i - 1].key == number) return true;
        return false;
    }

    FirstSeen seen_;
};

}  // namespace vcf_core
