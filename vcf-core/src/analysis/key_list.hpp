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
// decides any order. A contact's keys are filed as the next contact comes:
// the table's slots for them are fetched while that contact is built, not
// waited for one by one. A list of all keys noted for filing later would
// cost more memory to fill than it saves.
class KeyList {
public:
    explicit KeyList(std::size_t expected_keys) : seen_(expected_keys) {
        keys.reserve(expected_keys);
        memberships.reserve(expected_keys);
        // Room never written to costs no memory, while outgrowing it copies
        // every text: an e-mail and a name with it take about 32 bytes.
        texts.reserve(32 * expected_keys);
    }

    // Notes the phone keys of a contact (primary phone first), then its
    // e-mail keys, and files those of the contact before.
    void add_base_keys(const Contact& c, std::uint32_t member) {
        noted_.clear();
        noted_texts_.clear();
        note_phone_key(c.phone, member, 0);
        for (std::size_t i = 0; i < c.phones.size(); ++i) note_phone_key(c.phones[i].number, member, i + 1);
        note_email_key(c.email, member, 0);
        for (std::size_t i = 0; i < c.emails.size(); ++i) note_email_key(c.emails[i], member, i + 1);
        file_waiting();
        std::swap(waiting_, noted_);
        std::swap(waiting_texts_, noted_texts_);
    }

    // Files the keys of the last contact given; the list is complete after it.
    void file_waiting() {
        for (const Noted& n : waiting_)
            file(n.reason, std::string_view(waiting_texts_).substr(n.begin, n.size), n.hash, n.member, n.source);
        waiting_.clear();
    }

    // The name joined with the base key of `base`, a membership of the same
    // contact.
    void add_combined_key(std::string_view name, const Membership& base) {
        const Key& key = keys[base.key];
        const MatchReason reason = is_phone_reason(key.reason) ? MatchReason::name_phone : MatchReason::name_email;
        combined_.assign(name).append("|").append(text_of(key));
        file(reason, combined_, text_hash(combined_, static_cast<std::uint64_t>(reason)), base.member, base.source);
    }

    std::string_view text_of(const Key& key) const {
        return std::string_view(texts).substr(key.text_begin, key.text_size);
    }
    const Membership& first_of(const Key& key) const { return memberships[key.first_membership]; }

    std::string texts;
    std::vector<Key> keys;
    std::vector<Membership> memberships;  // in contact order

private:
    // A key to be filed, its text in the texts of its contact.
    struct Noted {
        MatchReason reason;
        std::uint32_t member, source;
        std::uint32_t begin, size;
        std::uint64_t hash;
    };

    void note_phone_key(const std::string& number, std::uint32_t member, std::uint32_t source) {
        if (number.empty()) return;
        const std::size_t begin = noted_texts_.size();
        if (append_phone_key(noted_texts_, number)) note(MatchReason::phone, begin, member, source);
    }

    // A contact built from a row holds only e-mails that add_email found
    // valid, trimmed: each is its own key text, lowered.
    void note_email_key(const std::string& email, std::uint32_t member, std::uint32_t source) {
        if (email.empty()) return;
        const std::size_t begin = noted_texts_.size();
        noted_texts_.append(email);
        lower_from(noted_texts_, begin);
        note(MatchReason::email, begin, member, source);
    }

    void note(MatchReason reason, std::size_t begin, std::uint32_t member, std::uint32_t source) {
        const std::string_view text = std::string_view(noted_texts_).substr(begin);
        const std::uint64_t hash = text_hash(text, static_cast<std::uint64_t>(reason));
        seen_.prefetch(FirstSeen::short_hash(hash));
        noted_.push_back(Noted{reason, member, source, static_cast<std::uint32_t>(begin),
                               static_cast<std::uint32_t>(text.size()), hash});
    }

    // Files the key `text`, copied into `texts` when it is new.
    void file(MatchReason reason, std::string_view text, std::uint64_t hash, std::uint32_t member,
              std::uint32_t source) {
        auto same = [&](std::uint32_t earlier) {
            return keys[earlier].reason == reason && text_of(keys[earlier]) == text;
        };
        const auto next = static_cast<std::uint32_t>(keys.size());
        const std::uint32_t number = seen_.find_or_add(hash, next, same);
        if (number == next) {
            // Told while the text is at hand: the duplicate search asks it of nearly every e-mail key.
            const bool email_has_bar = reason == MatchReason::email && text.find('|') != std::string_view::npos;
            keys.push_back(Key{reason, email_has_bar, static_cast<std::uint32_t>(texts.size()),
                               static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(memberships.size()),
                               0});
            texts.append(text);
        } else if (has_member(number, member)) {
            return;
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

    std::vector<Noted> noted_, waiting_;  // the keys of the contact given now, and of the one before
    std::string noted_texts_, waiting_texts_;
    std::string combined_;
    FirstSeen seen_;
};

}  // namespace vcf_core
