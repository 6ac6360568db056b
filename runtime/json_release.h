#pragma once
// Letting a JSON document go without allocating. The JSON library frees a
// container that holds anything through a list it allocates, and a
// destructor cannot tell that the memory ran out; an empty container and a
// plain value it frees without one. So a document freed in a clean-up that
// cannot be refused (a destructor, a step change, a project that closes)
// is emptied from the leaves up first.

namespace vrk::runtime {

// Empties the arrays and objects of "value" from the leaves up; "value"
// itself stays, empty when it was a container. For nlohmann::json and
// nlohmann::ordered_json alike.
template <class TJson>
void EmptyJsonFromTheLeaves(TJson& value) noexcept {
  if (value.is_array()) {
    auto& items = value.template get_ref<typename TJson::array_t&>();
    for (TJson& item : items) EmptyJsonFromTheLeaves(item);
    items.clear();
  } else if (value.is_object()) {
    auto& members = value.template get_ref<typename TJson::object_t&>();
    for (auto& member : members) EmptyJsonFromTheLeaves(member.second);
    members.clear();
  }
}

}  // namespace vrk::runtime
