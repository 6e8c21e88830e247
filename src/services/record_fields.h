// The pet record as a table: every field by its name, its key in the save
// file (none for the in-memory ones) and a typed pointer to it. The save
// file, its loader and the tools' `set`/`print` all walk this one table.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/pet_record.h"

namespace velmora {

using FieldPtr = std::variant<bool PetRecord::*, int64_t PetRecord::*, double PetRecord::*, std::string PetRecord::*,
                              std::vector<std::string> PetRecord::*, Point2 PetRecord::*, nlohmann::json PetRecord::*,
                              std::vector<nlohmann::json> PetRecord::*, AgeBucket PetRecord::*, MessKind PetRecord::*,
                              MessSource PetRecord::*, Personality PetRecord::*, FinalOutcome PetRecord::*>;

struct FieldInfo {
    std::string_view name;  // the member's name, leading underscore included
    std::string_view key;   // its save-file key; empty when it is not stored
    FieldPtr ptr;
    bool stored() const { return !key.empty(); }
};

// Every field of PetRecord, in the order of its declaration.
const std::vector<FieldInfo>& record_fields();
// The field named `name` (as in the record), or nullptr.
const FieldInfo* find_record_field(std::string_view name);

// The field's value as it is written to the save file (an enum as its text
// id).
nlohmann::json field_to_json(const PetRecord& rec, const FieldInfo& field);

// Sets the field from a JSON value of the field's kind: a number for number
// fields (converted to the field's type; a whole-number field truncates and
// refuses a value that is not finite or does not fit 64 bits), a bool, a
// string, an array of strings, [x, y], an object, an array of objects; for an
// enum its text id, where an id the game does not know sets the field's
// default (as a save that lacks the key loads it).
// Returns false and leaves the field alone when the value has another kind.
bool field_from_json(PetRecord& rec, const FieldInfo& field, const nlohmann::json& value);

// Copies the field's value from `from` to `to`.
void copy_field(PetRecord& to, const PetRecord& from, const FieldInfo& field);

// A number converted to a whole-number field: truncated toward zero, or
// nothing when it is not a number, not finite, or outside int64.
std::optional<int64_t> json_to_int64(const nlohmann::json& value);

}  // namespace velmora
