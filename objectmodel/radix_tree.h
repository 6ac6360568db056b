/*
 * Stores values under text keys by letting keys share the nodes of their common beginnings. A key
 * starts at a root node holding its first byte, and DescendFrom follows children as long as their
 * whole text matches. When creating, the leftover becomes a new child, and AddChildSplitting
 * splits a sibling that begins the same way. Children of one node therefore never start with the
 * same byte. The empty key has a node of its own outside the root slots. Reading and writing both
 * go through FindNode and differ in its create flag.
 */
#pragma once
// TRadixTree<T>: a text-keyed compressed prefix tree, optionally folding the
// case of a to z (only those 26 letters; every other character compares
// exactly). Keys are byte strings (UTF-8 text compares byte by byte). Keys
// are never removed one by one; Clear empties the tree. Root slots are
// indexed by the first (normalised) byte, so a lookup is one slot access and
// character comparisons along one path.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/errors.h"

namespace vrk::objectmodel {

enum class TRadixTreeOption { rtoCaseInsensitive };

// "Tree does not contain value for \"%s\"".
class ERadixTreeRangeError : public EVrkException {
 public:
  using EVrkException::EVrkException;
};

template <class T>
class TRadixTree {
 public:
  // Holds just its own piece of the key; the full key is the texts from the root slot down to it.
  // A later split can shorten this text and move the node one level deeper, while the node object
  // and its value stay the same.
  class TRadixTreeNode {
   public:
    const std::string& NodeString() const { return FText; }
    int NodeStringLength() const { return static_cast<int>(FText.size()); }
    bool Initialized() const { return FValue.has_value(); }
    const T& Value() const {
      if (!FValue) throw ERadixTreeRangeError("Radix tree node \"" + FText + "\" holds no value");
      return *FValue;
    }
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    const TRadixTreeNode& GetChild(int index) const { return *FChildren.at(index); }

   private:
    friend class TRadixTree;
    explicit TRadixTreeNode(std::string text) : FText(std::move(text)) {}
    std::string FText;
    std::optional<T> FValue;
    std::vector<std::unique_ptr<TRadixTreeNode>> FChildren;
  };

  explicit TRadixTree(bool caseInsensitive = false) : FCaseInsensitive(caseInsensitive) {}

  bool CaseInsensitive() const { return FCaseInsensitive; }
  int NodesCount() const { return FNodesCount; }

  // Sets the value of the key, creating the nodes that are missing.
  void AddOrSet(std::string_view key, T value) {
    bool found = false;
    // With create set, FindNode returns a node for every key, the empty one included, so the
    // pointer needs no test. An earlier value of the key is replaced.
    TRadixTreeNode* node = FindNode(key, true, found);
    node->FValue = std::move(value);
  }
  bool TryGetValue(std::string_view key, T& value) const {
    // A failed lookup leaves T{} here instead of what the caller passed in, so T needs a default
    // constructor.
    value = T{};
    bool found = false;
    // With create false FindNode changes nothing in the tree, which is what lets a const method
    // call it.
    TRadixTreeNode* node = const_cast<TRadixTree*>(this)->FindNode(key, false, found);
    // A node can exist without a value: after "car" and "cat", the key "ca" is found but counts as
    // missing.
    if (!found || node == nullptr || !node->FValue) return false;
    value = *node->FValue;
    return true;
  }
  // Raises ERadixTreeRangeError "Tree does not contain value for \"%s\"".
  T GetValue(std::string_view key) const {
    T value{};
    if (!TryGetValue(key, value)) {
      throw ERadixTreeRangeError(VrkFormat("Tree does not contain value for \"%s\"", std::string(key).c_str()));
    }
    return value;
  }
  void Clear() {
    FRootNodes.clear();
    FEmptyStringNode.reset();
    FNodesCount = 0;
  }
  // The dump: one line per node, "+"/"-" (children or not), node text, full
  // key, "[*]" or "[o]" (value or not) and " (%d children)", children
  // indented by four blanks.
  std::vector<std::string> ToStringList() const {
    std::vector<std::string> lines;
    for (const auto& root : FRootNodes) {
      if (root) Dump(*root, "", "", lines);
    }
    return lines;
  }
  std::string AsText() const {
    std::string text;
    for (const std::string& line : ToStringList()) text += line + "\n";
    return text;
  }

 private:
  char NormalizeChar(char c) const {
    // Folds to upper case: 'a' (97) becomes 'A' (65). Node texts are kept in this form, so "abc"
    // in a folding tree is stored as "A" and "BC".
    return (FCaseInsensitive && c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  std::string NormalizeText(std::string_view text) const {
    std::string result(text);
    for (char& c : result) c = NormalizeChar(c);
    return result;
  }
  TRadixTreeNode* CreateNode(std::string text) {
    // Counts nodes, not keys: "car" and then "cat" give four nodes, "c", "a", "r" and "t".
    ++FNodesCount;
    return new TRadixTreeNode(std::move(text));
  }

  TRadixTreeNode* FindNode(std::string_view key, bool create, bool& found) {
    found = false;
    if (key.empty()) {
      if (create && !FEmptyStringNode) FEmptyStringNode.reset(CreateNode(std::string()));
      found = FEmptyStringNode != nullptr;
      return FEmptyStringNode.get();
    }
    // Unsigned, so that bytes from 128 up select slots 128 to 255 instead of becoming a negative
    // index where char is signed.
    const unsigned char c = static_cast<unsigned char>(NormalizeChar(key[0]));
    if (FRootNodes.size() <= c) {
      if (!create) return nullptr;
      FRootNodes.resize(c + 1);
    }
    if (!FRootNodes[c]) {
      if (!create) return nullptr;
      FRootNodes[c].reset(CreateNode(std::string(1, static_cast<char>(c))));
    }
    TRadixTreeNode* result = nullptr;
    DescendFrom(key, 0, FRootNodes[c].get(), create, result, found);
    return result;
  }

  void DescendFrom(std::string_view key, std::size_t from, TRadixTreeNode* node, bool create, TRadixTreeNode*& result,
                   bool& found) {
    const std::size_t rest = key.size() - from;
    // Too little of the key is left to cover this node's text. Returning with result untouched
    // tells the caller that this child does not match.
    if (rest < node->FText.size()) return;
    for (std::size_t i = 0; i < node->FText.size(); ++i) {
      if (NormalizeChar(key[from + i]) != node->FText[i]) return;
    }
    result = node;
    if (rest == node->FText.size()) {
      found = true;
      return;
    }
    const std::size_t childFrom = from + node->FText.size();
    for (auto& child : node->FChildren) {
      DescendFrom(key, childFrom, child.get(), create, result, found);
      // A matching child has moved result away from node, and no sibling can start with the same
      // byte, so the search ends. When creating, the call for that child has already added what
      // was missing.
      if (found || result != node) break;
    }
    if (result == node && create) {
      TRadixTreeNode* created = CreateNode(NormalizeText(key.substr(childFrom)));
      AddChildSplitting(node, created);
      result = created;
      found = true;
    }
  }

  void AddChildSplitting(TRadixTreeNode* parent, TRadixTreeNode* created) {
    std::unique_ptr<TRadixTreeNode> newNode(created);
    for (int i = static_cast<int>(parent->FChildren.size()) - 1; i >= 0; --i) {
      TRadixTreeNode* child = parent->FChildren[i].get();
      std::size_t common = 0;
      while (common < child->FText.size() && common < newNode->FText.size() &&
             child->FText[common] == newNode->FText[common]) {
        ++common;
      }
      if (common == 0) continue;
      std::unique_ptr<TRadixTreeNode> taken = std::move(parent->FChildren[i]);
      parent->FChildren.erase(parent->FChildren.begin() + i);
      // At least one character remains: had the child's whole text matched, DescendFrom would have
      // gone into that child instead of creating a node here.
      taken->FText.erase(0, common);
      // The new text is a beginning of the child's text: adding "ca" where "ar" hangs below "c"
      // puts "a" in its place, with "r" as its child.
      if (common == newNode->FText.size()) {
        newNode->FChildren.push_back(std::move(taken));
        parent->FChildren.push_back(std::move(newNode));
      } else {
        // The texts part after their common beginning: "at" meeting "ar" gives a node "a" without
        // a value and the children "r" and "t".
        std::unique_ptr<TRadixTreeNode> middle(CreateNode(newNode->FText.substr(0, common)));
        middle->FChildren.push_back(std::move(taken));
        newNode->FText.erase(0, common);
        middle->FChildren.push_back(std::move(newNode));
        parent->FChildren.push_back(std::move(middle));
      }
      return;
    }
    parent->FChildren.push_back(std::move(newNode));
  }

  void Dump(const TRadixTreeNode& node, const std::string& indent, const std::string& prefix,
            std::vector<std::string>& lines) const {
    // With "car" and "cat" stored, the node "a" prints as "+ a ca [o] (2 children)", indented
    // once, and its child "r" as "- r car [*]", indented twice.
    std::string line = indent + (node.FChildren.empty() ? "-" : "+") + " " + node.FText + " " + prefix + node.FText +
                       " [" + (node.FValue ? "*" : "o") + "]";
    if (!node.FChildren.empty()) line += VrkFormat(" (%d children)", static_cast<int>(node.FChildren.size()));
    lines.push_back(line);
    for (const auto& child : node.FChildren) Dump(*child, indent + "    ", prefix + node.FText, lines);
  }

  bool FCaseInsensitive;
  std::vector<std::unique_ptr<TRadixTreeNode>> FRootNodes;
  std::unique_ptr<TRadixTreeNode> FEmptyStringNode;
  int FNodesCount = 0;
};

}  // namespace vrk::objectmodel
